/*
 * Builds the main window over a fixture library and holds it against the tables that containers()
 * returns: classes, parents, positions, states and texts. Further tests cover what those tables do
 * not say: how the window grows, what property writes signal, how typed integers are rewritten,
 * how a bordered box is painted and what Escape does. The tests share no changing state, since
 * each makes its own window or bare controls. Expected numbers are written out in pixels, so a
 * deliberate change of the layout has to be made here as well.
 */
#include "LibraryFixture.h"
#include "WindowHarness.h"
#include "app/WindowLayout.h"
#include "app/controls/EditBox.h"
#include "app/controls/PictureBox.h"

#include <QtTest>

using namespace WindowLayout;

class TestWindowLayout : public QObject {
    Q_OBJECT
  private slots:
    void everyControlIsBuiltAsLaidOut() {
        LibraryFixture fixture;
        WindowHarness harness(fixture.path());
        QWidget* window = harness.window.get();
        int controls = 0;
        for (const Container& container : containers()) {
            for (const Control& c : container.controls) {
                ++controls;
                const QString name = QString::fromUtf8(c.name);
                // Searches the whole tree below the window, so a control is found inside its group
                // box too; that it lies in the right container is checked separately below.
                QObject* object = window->findChild<QObject*>(name);
                QVERIFY2(object, qPrintable(name));
                const char* expectedClass = nullptr;
                switch (c.kind) {
                case Kind::Label:
                case Kind::TransparentLabel:
                    expectedClass = "QLabel";
                    break;
                case Kind::EditBox:
                    expectedClass = "QLineEdit";
                    break;
                case Kind::Button:
                    expectedClass = "QPushButton";
                    break;
                case Kind::CheckBox:
                    expectedClass = "QCheckBox";
                    break;
                case Kind::ComboBox:
                    expectedClass = "QComboBox";
                    break;
                case Kind::GroupBox:
                    expectedClass = "QGroupBox";
                    break;
                case Kind::ListView:
                    expectedClass = "QTableView";
                    break;
                case Kind::PictureBox:
                    expectedClass = "QFrame";
                    break;
                case Kind::StatusBar:
                    expectedClass = "QStatusBar";
                    break;
                case Kind::Timer:
                    expectedClass = "QTimer";
                    break;
                case Kind::FileDialog:
                    expectedClass = "FileDialogControl";
                    break;
                }
                // inherits() also accepts subclasses, so the program's own controls pass as the Qt
                // class they derive from. A kind without a case above would leave expectedClass
                // null.
                QVERIFY2(object->inherits(expectedClass), qPrintable(name));
                auto* widget = qobject_cast<QWidget*>(object);
                // A timer is no widget, so the cast gives null and the checks of place and look do
                // not apply. The status bar is left out because its place follows the window's
                // size, not the table.
                if (!widget || c.kind == Kind::StatusBar)
                    continue;
                QCOMPARE(widget->parentWidget()->objectName(), QString::fromUtf8(container.name));
                // Captions over the picture stay inside its frame; the category's reaches to the
                // description's, as it names the category.
                static const QHash<QString, QRect> captions{{QStringLiteral("透明标签1"), QRect(1, 1, 22, 14)},
                                                            {QStringLiteral("透明标签5"), QRect(1, 8, 95, 32)},
                                                            {QStringLiteral("透明标签4"), QRect(96, 1, 263, 23)}};
                // The captions listed above have their own expected rectangle; for any other name
                // value() falls back to the table's numbers. Both are relative to the parent, not
                // to the window.
                QCOMPARE(widget->geometry(), captions.value(name, QRect(c.x, c.y, c.width, c.height)));
                // isHidden() tells the control's own state. isVisible() would be false for every
                // control here, as this harness does not show its window.
                QCOMPARE(widget->isHidden(), bool(c.look & Hidden));
                // A widget also counts as disabled when its parent is, so this holds only if the
                // table marks the children of a disabled container as well.
                QCOMPARE(widget->isEnabled(), !(c.look & Disabled));
                const QString text = QString::fromUtf8(c.text);
                // The page count, the picture count and the captions over the picture are filled
                // in while the program runs, so their texts differ from the table's.
                if (auto* label = qobject_cast<QLabel*>(widget);
                    label && name != u"标签6" && name != u"标签12" && !name.startsWith(u"透明标签"))
                    QCOMPARE(label->text(), text);
                if (auto* button = qobject_cast<QAbstractButton*>(widget))
                    QCOMPARE(button->text(), text);
                if (auto* group = qobject_cast<QGroupBox*>(widget))
                    QCOMPARE(group->title(), text);
            }
        }
        // Guards against an entry dropping out of the tables, which the loop alone could not
        // notice. Adding or removing a control means changing this number.
        QCOMPARE(controls, 61);
    }

    void windowAndSpecialControls() {
        LibraryFixture fixture;
        WindowHarness harness(fixture.path());
        MainWindowControls& ui = harness.ui();
        QCOMPARE(harness.window->windowTitle(), QStringLiteral("溯昙图片管理器 V4.O"));
        QCOMPARE(harness.window->size(), kClientSize);
        // The laid-out size is the smallest allowed and there is no upper limit, so the window can
        // grow but never cut its controls off.
        QCOMPARE(harness.window->minimumSize(), kClientSize);
        QCOMPARE(harness.window->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        QVERIFY(harness.window->windowFlags() & Qt::WindowMaximizeButtonHint);
        QCOMPARE(ui.recordList->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("序号"));
        QCOMPARE(ui.recordList->model()->headerData(1, Qt::Horizontal).toString(),
                 QStringLiteral("            描述"));
        QCOMPARE(ui.recordList->columnWidth(0), 37);
        QCOMPARE(ui.recordList->columnWidth(1), 189);
        QCOMPARE(ui.recordList->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(ui.recordList->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(ui.categoryViewBox->itemText(0), QStringLiteral("     常用图片              "));
        QCOMPARE(ui.categoryViewBox->itemValueAt(0), 0);
        // -1 stands for no item chosen.
        QCOMPARE(ui.addCategoryBox->currentItem(), -1);
        QCOMPARE(ui.searchBox->text(), QStringLiteral("输入汉字就可以搜索相关图片"));
        QCOMPARE(ui.recordNumberBox->inputMode(), EditBox::Integer);
        QCOMPARE(ui.pageNumberBox->inputMode(), EditBox::Normal);
        QCOMPARE(ui.searchBox->palette().color(QPalette::Text), QColor(255, 0, 0));
        QCOMPARE(ui.previewCategoryLabel->palette().color(QPalette::WindowText), QColor(0, 128, 0));
        QCOMPARE(ui.cleanUpTimer->interval(), 10);
        QVERIFY(!ui.cleanUpTimer->isActive()); // no blank rows to clean: the program sleeps
        const auto panels = ui.statusBar->findChildren<QLabel*>();
        // Checked before the panels are indexed: a failed QCOMPARE leaves the test, so a missing
        // panel is reported instead of read out of range.
        QCOMPARE(panels.size(), 2);
        QCOMPARE(panels[0]->text(),
                 QStringLiteral("本软件旨在添加、管理和查找相关的图片 欢迎大家多多点评指正"));
        QCOMPARE(panels[0]->toolTip(), QStringLiteral("本软件旨在管理特定意义的图片 欢迎大家多多点评指正"));
        QCOMPARE(panels[1]->text(), QStringLiteral("制作者：苇岚"));
        QVERIFY(!ui.statusBar->isSizeGripEnabled());
    }

    // Larger than its layout, the window gives the preview the extra width and height and the list
    // the extra height; what lies under them moves down, the groups stay centred on the preview.
    // Back at the smallest size everything lies as laid out.
    void windowGrowsAroundThePreview() {
        LibraryFixture fixture({.records = 40});
        // Record 1 gets a picture larger than the preview at either window size. A small one is
        // drawn at its own size and would not show that the preview grew.
        QVERIFY(LibraryFixture::writePicture(fixture.dataPath() + "1.png", 3000, 2000));
        WindowHarness harness(fixture.path(), true);
        QVERIFY(QTest::qWaitForWindowExposed(harness.window.get()));
        MainWindowControls& ui = harness.ui();
        // Start-up shows the default picture: a step there and back shows record 1's.
        harness.window->step(true);
        harness.window->step(false);
        QCOMPARE(harness.library.browsing.recordOnShow(), 1);
        // The box is 376 by 254 with a frame of one pixel, which leaves 374 by 252. The width
        // decides: 374 * 2000 / 3000 = 249.3, drawn as 249.
        QCOMPARE(drawnPicture(*ui.pictureBox).size(), QSize(374, 249));
        // Counts the rows whose bottom edge lies within the viewport, each true comparison adding
        // 1. A row scrolled off above the top would count too, so the list has to stand at its
        // top.
        const auto rowsInView = [&ui] {
            int rows = 0;
            for (int row = 0; row < ui.recordList->rowCount(); ++row)
                rows += ui.recordList->rowViewportPosition(row) + ui.recordList->rowHeight(row) <=
                        ui.recordList->viewport()->height();
            return rows;
        };
        const int rowsAtSmallest = rowsInView();

        harness.window->resize(1280, 900);
        // The growth over the smallest size: 625 across and 389 down.
        const int dx = 1280 - 655, dy = 900 - 511;
        // The box becomes 1001 by 643, or 999 by 641 inside its frame. Now the height decides: 641
        // * 3000 / 2000 = 961.5, so the picture is drawn 961 wide.
        QCOMPARE(ui.pictureBox->geometry(), QRect(272, 135, 376 + dx, 254 + dy));
        QCOMPARE(ui.recordList->geometry(), QRect(8, 40, 248, 408 + dy));
        QCOMPARE(ui.searchBox->geometry(), QRect(8, 8, 248, 24));
        QCOMPARE(ui.firstPageButton->geometry(), QRect(64, 464 + dy, 48, 24));
        QCOMPARE(ui.totalsLabel->geometry(), QRect(8, 448 + dy, 112, 16));
        // Half the extra width, 312 after integer division, keeps the group in the middle: it
        // spans 584 to 960 and the preview 272 to 1273, so both centre on about 772.
        QCOMPARE(ui.categoryGroup->geometry(), QRect(272 + dx / 2, 2, 376, 130));
        QCOMPARE(ui.nextPictureButton->geometry(), QRect(360 + dx / 2, 392 + dy, 64, 24));
        QCOMPARE(ui.addGroup->geometry(), QRect(272 + dx / 2, 406 + dy, 319, 85));
        QCOMPARE(ui.addButton->geometry(), QRect(597 + dx / 2, 419 + dy, 52, 64));
        QCOMPARE(ui.statusBar->geometry(), QRect(0, 880, 1280, 20));
        // The picture, larger than both boxes, is decoded and drawn larger; the list shows every
        // row of the page.
        QCOMPARE(drawnPicture(*ui.pictureBox).size(), QSize(961, 641));
        // Without this the next check could pass on a list that had shown the full page of 30 all
        // along.
        QVERIFY(rowsAtSmallest < 30);
        QCOMPARE(rowsInView(), 30);

        harness.window->resize(kClientSize);
        // Only the first container is gone through, whose controls lie directly in the window.
        // Timers have to be skipped, as findChild<QWidget*> gives null for them and the result is
        // used unchecked.
        for (const Control& c : containers().constFirst().controls)
            if (c.kind != Kind::Timer && c.kind != Kind::StatusBar && c.kind != Kind::FileDialog)
                QCOMPARE(harness.window->findChild<QWidget*>(QString::fromUtf8(c.name))->geometry(),
                         QRect(c.x, c.y, c.width, c.height));
        // Shrinking has to fit the picture anew, not keep the one made for the larger box.
        QCOMPARE(drawnPicture(*ui.pictureBox).size(), QSize(374, 249));
    }

    // The property writes the handlers rely on.
    void controlSemantics() {
        LibraryFixture fixture({.records = 3});
        WindowHarness harness(fixture.path());
        MainWindowControls& ui = harness.ui();

        QStringList changes;
        QObject::connect(ui.addDescriptionBox, &EditBox::textChangedEvent,
                         [&](const QString& t) { changes.append(t); });
        ui.addDescriptionBox->writeText("a");
        ui.addDescriptionBox->writeText("a");
        // Writing the same text twice reports two changes. QLineEdit's own textChanged would stay
        // silent the second time, and handlers that run on each write would be missed.
        QCOMPARE(changes, (QStringList{"a", "a"}));

        QList<int> rows;
        QObject::connect(&harness.library.browsing, &BrowsingModel::currentRowChanged,
                         [&](int row) { rows.append(row); });
        ui.recordList->setCurrentRowIndex(0); // already current after start-up
        ui.recordList->setCurrentRowIndex(2);
        ui.recordList->setCurrentRowIndex(-1);
        ui.recordList->setCurrentRowIndex(1);
        // Connected after start-up, the list holds only real changes: choosing row 0 again adds
        // nothing, while clearing the choice reports -1.
        QCOMPARE(rows, (QList<int>{2, -1, 1}));
        QCOMPARE(ui.recordList->currentRowIndex(), 1);
        // A row out of range reads as an empty text.
        QCOMPARE(ui.recordList->cell(7, 0), QString());
        QCOMPARE(ui.recordList->rowCount(), 3);
        QCOMPARE(harness.library.browsing.rowOfRecord(3), 2);

        int chosen = 0;
        QObject::connect(ui.categoryViewBox, &ComboBox::itemChosen, [&] { ++chosen; });
        ui.categoryViewBox->insertValueItem(1, "x", 1);
        // Past the end, the last item is taken: with two items, 5 becomes 1. Below zero, as with
        // -4 next, nothing is chosen.
        ui.categoryViewBox->setCurrentItem(5);
        QCOMPARE(ui.categoryViewBox->currentItem(), 1);
        ui.categoryViewBox->setCurrentItem(-4);
        QCOMPARE(ui.categoryViewBox->currentItem(), -1);
        // Choosing from code never emits itemChosen, so handlers can set the box without setting
        // off their own reaction to the user.
        QCOMPARE(chosen, 0);
        QCOMPARE(ui.categoryViewBox->itemValueAt(9), -1);
        ui.categoryViewBox->setCurrentItem(1);
        // A new text leaves the item's value and the current choice as they were.
        ui.categoryViewBox->setItemTextAt(1, "y");
        QCOMPARE(ui.categoryViewBox->itemTextAt(1), QStringLiteral("y"));
        QCOMPARE(ui.categoryViewBox->itemValueAt(1), 1);
        QCOMPARE(ui.categoryViewBox->currentItem(), 1);
    }

    void integerInputModes_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("afterFocusLoss");
        QTest::newRow("leading zeros") << "007"
                                       << "7";
        // Zero counts as no number and leaves the box empty, as a lone minus does.
        QTest::newRow("zero") << "0"
                              << "";
        QTest::newRow("minus alone") << "-"
                                     << "";
        QTest::newRow("letters dropped") << "1a2"
                                         << "12";
        // Numbers beyond the range of a 32-bit int are brought to its nearest end, not wrapped
        // round or cleared.
        QTest::newRow("too large") << "99999999999"
                                   << "2147483647";
        QTest::newRow("too small") << "-99999999999"
                                   << "-2147483648";
    }
    void integerInputModes() {
        QFETCH(QString, typed);
        QFETCH(QString, afterFocusLoss);
        LibraryFixture fixture;
        WindowHarness harness(fixture.path(), true);
        MainWindowControls& ui = harness.ui();
        QVERIFY(QTest::qWaitForWindowExposed(harness.window.get()));
        ui.recordNumberBox->setFocus();
        QTest::keyClicks(ui.recordNumberBox, typed);
        // Taking the focus away is what makes the box rewrite its text; until then it holds the
        // characters as typed, less those filtered out.
        ui.addDescriptionBox->setFocus();
        QCOMPARE(ui.recordNumberBox->text(), afterFocusLoss);

        // Integer text mode filters what is typed but rewrites nothing.
        ui.pageNumberBox->setInputMode(EditBox::IntegerText);
        ui.pageNumberBox->setFocus();
        QTest::keyClicks(ui.pageNumberBox, "0a7");
        ui.addDescriptionBox->setFocus();
        // The letter is dropped but the leading zero stays, where Integer mode would have left 7.
        QCOMPARE(ui.pageNumberBox->text(), QStringLiteral("07"));
    }

    // The boxes of one black line look as a style sheet of that border draws them, in every state
    // the window puts them in.
    void singleBorderDrawsAsTheStyleSheet_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("centred");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("empty") << QString() << false << true;
        QTest::newRow("address") << QStringLiteral("https://example.org/download") << false << true;
        QTest::newRow("centred") << QStringLiteral("图片描述") << true << true;
        // 80 characters, far wider than the box, so that the cut at the right edge is compared
        // too.
        QTest::newRow("longer than the box") << QStringLiteral("描述").repeated(40) << false << true;
        QTest::newRow("disabled") << QStringLiteral("图片描述") << false << false;
    }
    void singleBorderDrawsAsTheStyleSheet() {
        QFETCH(QString, text);
        QFETCH(bool, centred);
        QFETCH(bool, enabled);
        EditBox drawn;
        drawn.setSingleBorder();
        QLineEdit sheet;
        sheet.setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid black; background: white; }"));
        // The cast gives both entries one type, which a braced list in a range-based for needs.
        // Both boxes get the same settings, so only the way the border is made can differ.
        for (QLineEdit* box : {static_cast<QLineEdit*>(&drawn), &sheet}) {
            box->resize(288, 16);
            box->setText(text);
            box->setAlignment(centred ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
            box->setEnabled(enabled);
            // setText leaves the cursor at the end, which scrolls a long text. Position 0 shows
            // the beginning in both boxes.
            box->setCursorPosition(0);
        }
        // grab() paints a widget without showing it, and the images have to agree in every pixel.
        QCOMPARE(drawn.grab().toImage(), sheet.grab().toImage());
    }

    void escapeClosesTheWindow() {
        LibraryFixture fixture;
        WindowHarness harness(fixture.path(), true);
        QVERIFY(QTest::qWaitForWindowExposed(harness.window.get()));
        harness.ui().addDescriptionBox->setFocus();
        // The key goes to the focused edit box first, so this also checks that the box does not
        // keep Escape to itself.
        QTest::keyClick(harness.ui().addDescriptionBox, Qt::Key_Escape);
        // The window is still asked after it closed, so closing may hide it but not delete it; the
        // harness owns it.
        QVERIFY(!harness.window->isVisible());
    }
};

QTEST_MAIN(TestWindowLayout)
#include "TestWindowLayout.moc"
