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
        harness.ui().searchBox->setFocus();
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
        ListView* list = ui.recordList;
        list->setCurrentRowIndex(2);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_F2); // editInPlaceCheckBox not ticked: nothing
        QVERIFY(ui.inPlaceDescriptionBox->isHidden());
        ui.editInPlaceCheckBox->setChecked(true);
        QTest::keyClick(list, Qt::Key_F2);
        QVERIFY(ui.inPlaceDescriptionBox->isVisible());
        QCOMPARE(ui.inPlaceDescriptionBox->text(), LibraryFixture::descriptionOf(3));
        QTest::keyClicks(ui.inPlaceDescriptionBox, "drop me");
        QTest::keyClick(ui.inPlaceDescriptionBox, Qt::Key_Escape);
        QVERIFY(ui.inPlaceDescriptionBox->isHidden());
        QVERIFY(harness.window->isVisible());
        QCOMPARE(harness.library.pictures.description(3), LibraryFixture::descriptionOf(3));

        QTest::keyClick(list, Qt::Key_Return);
        QVERIFY(ui.inPlaceDescriptionBox->isVisible());
        ui.inPlaceDescriptionBox->selectAll();
        QTest::keyClicks(ui.inPlaceDescriptionBox, "typed");
        QTest::keyClick(ui.inPlaceDescriptionBox, Qt::Key_Return);
        QVERIFY(ui.inPlaceDescriptionBox->isHidden());
        QVERIFY(list->hasFocus());
        QCOMPARE(harness.library.pictures.description(3), QStringLiteral("typed"));
    }

    // Esc in the search box takes back what was typed and the listing it replaced; with nothing
    // typed it closes the window. Ctrl+F goes to the search box, Ctrl+Q closes the window.
    void escapeCtrlFAndCtrlQ() {
        WindowHarness harness(LibraryFixture::shared(40).path());
        QVERIFY(activate(harness));
        MainWindowControls& ui = harness.ui();
        ui.nextPageButton->click(); // page 2: records 31-40
        ui.recordList->setCurrentRowIndex(4);
        const QStringList page2 = harness.column(0);
        QTest::keyClick(harness.window.get(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(ui.searchBox->hasFocus());
        QTest::keyClicks(ui.searchBox, "3");
        QVERIFY(!ui.hitCountLabel->isHidden());
        QTest::keyClick(ui.searchBox, Qt::Key_Escape);
        QVERIFY(harness.window->isVisible());
        QCOMPARE(ui.searchBox->text(), QString());
        QCOMPARE(harness.column(0), page2);
        QCOMPARE(ui.recordList->currentRowIndex(), 4);
        QVERIFY(ui.hitCountLabel->isHidden());
        QTest::keyClick(ui.searchBox, Qt::Key_Escape); // nothing left to take back
        QVERIFY(!harness.window->isVisible());

        WindowHarness again(LibraryFixture::shared(40).path());
        QVERIFY(activate(again));
        QTest::keyClick(again.window.get(), Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!again.window->isVisible());
    }
};

QTEST_MAIN(TestKeyboard)
#include "TestKeyboard.moc"
