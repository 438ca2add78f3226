#include "LibraryFixture.h"
#include "WindowHarness.h"

#include <QtTest>

namespace {

QString focusName() {
    const QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QString();
}

// The window shown and active, as a keyboard user has it.
bool activate(WindowHarness& harness) {
    harness.window->show();
    harness.window->activateWindow();
    return QTest::qWaitForWindowActive(harness.window.get());
}

} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT
  private slots:
    // Tab walks the controls in the window's reading order and leaves the list at once; Shift+Tab
    // walks back. The disabled path box is passed over.
    void tabFollowsTheReadingOrder() {
        WindowHarness harness(LibraryFixture::shared(40).path());
        QVERIFY(activate(harness));
        const QStringList order{"编辑框1", "超级列表框1", "选择框1", "按钮1",   "按钮2",   "按钮3",
                                "按钮4",   "编辑框2",     "按钮15",  "按钮16",  "按钮20",  "编辑框8",
                                "按钮17",  "组合框2",     "选择框3", "编辑框7", "按钮5",   "按钮6",
                                "按钮8",   "按钮9",       "编辑框6", "按钮18",  "编辑框4", "组合框1",
                                "选择框2", "按钮19"};
        harness.ui().编辑框1->setFocus();
        QStringList walked{focusName()};
        for (int i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked.append(focusName());
        }
        QCOMPARE(walked, order);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // round to the start
        QCOMPARE(focusName(), order.first());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(focusName(), order.last());
    }

    // F2 or Enter on a row opens its description under the same condition as a double-click;
    // Enter stores, Esc drops.
    void descriptionEditFromTheKeyboard() {
        LibraryFixture fixture({.records = 5});
        WindowHarness harness(fixture.path());
        QVERIFY(activate(harness));
        MainWindowControls& ui = harness.ui();
        ListView* list = ui.超级列表框1;
        list->setCurrentRowIndex(2);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_F2); // 选择框1 not ticked: nothing
        QVERIFY(ui.编辑框5->isHidden());
        ui.选择框1->setChecked(true);
        QTest::keyClick(list, Qt::Key_F2);
        QVERIFY(ui.编辑框5->isVisible());
        QCOMPARE(ui.编辑框5->text(), LibraryFixture::descriptionOf(3));
        QTest::keyClicks(ui.编辑框5, "drop me");
        QTest::keyClick(ui.编辑框5, Qt::Key_Escape);
        QVERIFY(ui.编辑框5->isHidden());
        QVERIFY(harness.window->isVisible());
        QCOMPARE(harness.library.pictures.description(3), LibraryFixture::descriptionOf(3));

        QTest::keyClick(list, Qt::Key_Return);
        QVERIFY(ui.编辑框5->isVisible());
        ui.编辑框5->selectAll();
        QTest::keyClicks(ui.编辑框5, "typed");
        QTest::keyClick(ui.编辑框5, Qt::Key_Return);
        QVERIFY(ui.编辑框5->isHidden());
        QVERIFY(list->hasFocus());
        QCOMPARE(harness.library.pictures.description(3), QStringLiteral("typed"));
    }

    // Esc in the search box takes back what was typed and the listing it replaced; with nothing
    // typed it closes the window. Ctrl+F goes to the search box, Ctrl+Q closes the window.
    void escapeCtrlFAndCtrlQ() {
        WindowHarness harness(LibraryFixture::shared(40).path());
        QVERIFY(activate(harness));
        MainWindowControls& ui = harness.ui();
        ui.按钮3->click(); // page 2: records 31-40
        ui.超级列表框1->setCurrentRowIndex(4);
        const QStringList page2 = harness.column(0);
        QTest::keyClick(harness.window.get(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(ui.编辑框1->hasFocus());
        QTest::keyClicks(ui.编辑框1, "3");
        QVERIFY(!ui.标签14->isHidden());
        QTest::keyClick(ui.编辑框1, Qt::Key_Escape);
        QVERIFY(harness.window->isVisible());
        QCOMPARE(ui.编辑框1->text(), QString());
        QCOMPARE(harness.column(0), page2);
        QCOMPARE(ui.超级列表框1->currentRowIndex(), 4);
        QVERIFY(ui.标签14->isHidden());
        QTest::keyClick(ui.编辑框1, Qt::Key_Escape); // nothing left to take back
        QVERIFY(!harness.window->isVisible());

        WindowHarness again(LibraryFixture::shared(40).path());
        QVERIFY(activate(again));
        QTest::keyClick(again.window.get(), Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!again.window->isVisible());
    }
};

QTEST_MAIN(TestKeyboard)
#include "TestKeyboard.moc"
