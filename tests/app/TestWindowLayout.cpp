#include "LibraryFixture.h"
#include "WindowHarness.h"
#include "app/WindowLayout.h"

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
                    expectedClass = "QTableWidget";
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
                QVERIFY2(object->inherits(expectedClass), qPrintable(name));
                auto* widget = qobject_cast<QWidget*>(object);
                if (!widget || c.kind == Kind::StatusBar)
                    continue;
                QCOMPARE(widget->parentWidget()->objectName(), QString::fromUtf8(container.name));
                QCOMPARE(widget->geometry(), QRect(c.x, c.y, c.width, c.height));
                QCOMPARE(widget->isHidden(), bool(c.look & Hidden));
                QCOMPARE(widget->isEnabled(), !(c.look & Disabled));
                const QString text = QString::fromUtf8(c.text);
                if (auto* label = qobject_cast<QLabel*>(widget);
                    label && name != u"标签6" && name != u"标签12" && !name.startsWith(u"透明标签"))
                    QCOMPARE(label->text(), text);
                if (auto* button = qobject_cast<QAbstractButton*>(widget))
                    QCOMPARE(button->text(), text);
                if (auto* group = qobject_cast<QGroupBox*>(widget))
                    QCOMPARE(group->title(), text);
            }
        }
        QCOMPARE(controls, 61);
    }

    void windowAndSpecialControls() {
        LibraryFixture fixture;
        WindowHarness harness(fixture.path());
        MainWindowControls& ui = harness.ui();
        QCOMPARE(harness.window->windowTitle(), QStringLiteral("溯昙图片管理器 V4.O"));
        QCOMPARE(harness.window->minimumSize(), harness.window->maximumSize());
        QVERIFY(!(harness.window->windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(ui.超级列表框1->horizontalHeaderItem(0)->text(), QStringLiteral("序号"));
        QCOMPARE(ui.超级列表框1->horizontalHeaderItem(1)->text(), QStringLiteral("            描述"));
        QCOMPARE(ui.超级列表框1->columnWidth(0), 37);
        QCOMPARE(ui.超级列表框1->columnWidth(1), 189);
        QCOMPARE(ui.超级列表框1->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(ui.超级列表框1->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(ui.组合框2->itemText(0), QStringLiteral("     常用图片              "));
        QCOMPARE(ui.组合框2->itemValueAt(0), 0);
        QCOMPARE(ui.组合框1->currentItem(), -1);
        QCOMPARE(ui.编辑框1->text(), QStringLiteral("输入汉字就可以搜索相关图片"));
        QCOMPARE(ui.编辑框8->inputMode(), EditBox::Integer);
        QCOMPARE(ui.编辑框2->inputMode(), EditBox::Normal);
        QCOMPARE(ui.编辑框1->palette().color(QPalette::Text), QColor(255, 0, 0));
        QCOMPARE(ui.透明标签5->palette().color(QPalette::WindowText), QColor(0, 128, 0));
        QCOMPARE(ui.时钟1->interval(), 10);
        QVERIFY(!ui.时钟1->isActive()); // no blank rows to clean: the program sleeps
        const auto panels = ui.状态条1->findChildren<QLabel*>();
        QCOMPARE(panels.size(), 2);
        QCOMPARE(panels[0]->text(),
                 QStringLiteral("本软件旨在添加、管理和查找相关的图片 欢迎大家多多点评指正"));
        QCOMPARE(panels[0]->toolTip(), QStringLiteral("本软件旨在管理特定意义的图片 欢迎大家多多点评指正"));
        QCOMPARE(panels[1]->text(), QStringLiteral("制作者：苇岚"));
        QVERIFY(!ui.状态条1->isSizeGripEnabled());
    }

    // The property writes the handlers rely on.
    void controlSemantics() {
        LibraryFixture fixture({.records = 3});
        WindowHarness harness(fixture.path());
        MainWindowControls& ui = harness.ui();

        QStringList changes;
        QObject::connect(ui.编辑框4, &EditBox::textChangedEvent,
                         [&](const QString& t) { changes.append(t); });
        ui.编辑框4->writeText("a");
        ui.编辑框4->writeText("a");
        QCOMPARE(changes, (QStringList{"a", "a"}));

        QList<int> rows;
        QObject::connect(ui.超级列表框1, &ListView::currentRowChangedEvent,
                         [&](int row) { rows.append(row); });
        ui.超级列表框1->setCurrentRowIndex(0); // already current after start-up
        ui.超级列表框1->setCurrentRowIndex(2);
        ui.超级列表框1->setCurrentRowIndex(-1);
        ui.超级列表框1->setCurrentRowIndex(1);
        QCOMPARE(rows, (QList<int>{2, 1}));
        QCOMPARE(ui.超级列表框1->cell(7, 0), QString());
        ui.超级列表框1->deleteRow(-1);
        QCOMPARE(ui.超级列表框1->rowCount(), 3);
        QCOMPARE(ui.超级列表框1->findRow("3"), 2);

        int chosen = 0;
        QObject::connect(ui.组合框2, &ComboBox::itemChosen, [&] { ++chosen; });
        ui.组合框2->insertValueItem(1, "x", 1);
        ui.组合框2->setCurrentItem(5);
        QCOMPARE(ui.组合框2->currentItem(), 1);
        ui.组合框2->setCurrentItem(-4);
        QCOMPARE(ui.组合框2->currentItem(), -1);
        QCOMPARE(chosen, 0);
        QCOMPARE(ui.组合框2->itemValueAt(9), -1);
        ui.组合框2->setCurrentItem(1);
        ui.组合框2->setItemTextAt(1, "y");
        QCOMPARE(ui.组合框2->itemTextAt(1), QStringLiteral("y"));
        QCOMPARE(ui.组合框2->itemValueAt(1), 1);
        QCOMPARE(ui.组合框2->currentItem(), 1);
    }

    void integerInputModes_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("afterFocusLoss");
        QTest::newRow("leading zeros") << "007"
                                       << "7";
        QTest::newRow("zero") << "0"
                              << "";
        QTest::newRow("minus alone") << "-"
                                     << "";
        QTest::newRow("letters dropped") << "1a2"
                                         << "12";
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
        ui.编辑框8->setFocus();
        QTest::keyClicks(ui.编辑框8, typed);
        ui.编辑框4->setFocus();
        QCOMPARE(ui.编辑框8->text(), afterFocusLoss);

        // Integer text mode filters what is typed but rewrites nothing.
        ui.编辑框2->setInputMode(EditBox::IntegerText);
        ui.编辑框2->setFocus();
        QTest::keyClicks(ui.编辑框2, "0a7");
        ui.编辑框4->setFocus();
        QCOMPARE(ui.编辑框2->text(), QStringLiteral("07"));
    }

    void escapeClosesTheWindow() {
        LibraryFixture fixture;
        WindowHarness harness(fixture.path(), true);
        QVERIFY(QTest::qWaitForWindowExposed(harness.window.get()));
        harness.ui().编辑框4->setFocus();
        QTest::keyClick(harness.ui().编辑框4, Qt::Key_Escape);
        QVERIFY(!harness.window->isVisible());
    }
};

QTEST_MAIN(TestWindowLayout)
#include "TestWindowLayout.moc"
