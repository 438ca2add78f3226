/*
 * Reads the main window the way assistive software does, through the accessible interface of each
 * widget, and compares roles, names, values and states with fixed texts. One window over a
 * five-record library is built in initTestCase and shared by the tests, which find its controls by
 * object name. Qt Test runs them in the order they are declared, so a change one test makes to the
 * window is still there for the next.
 */
#include "LibraryFixture.h"
#include "WindowHarness.h"

#include <QAccessible>
#include <QtTest>

namespace {

// Qt keeps and owns the interface, so callers do not delete it. It is null for an object that has
// none.
QAccessibleInterface* accessibleOf(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

} // namespace

// What a screen reader gets of the window, through Qt's accessibility interface.
class TestAccessibility : public QObject {
    Q_OBJECT
  private:
    // Shared by the tests from initTestCase to cleanupTestCase. The last test leaves a search in
    // it, so a test added after that one would start from the search's listing.
    std::unique_ptr<WindowHarness> m_harness;
    // Null when no widget has that object name; the name must be spelled exactly as the window
    // sets it.
    QWidget* control(const char* name) {
        return m_harness->window->findChild<QWidget*>(QString::fromUtf8(name));
    }

  private slots:
    void initTestCase() {
        m_harness = std::make_unique<WindowHarness>(LibraryFixture::shared(5).path(), true);
        QVERIFY(QTest::qWaitForWindowExposed(m_harness->window.get()));
    }
    void cleanupTestCase() { m_harness.reset(); }

    void rolesAndNames_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        // The control's name doubles as the row's tag, so a failure names the control. The role is
        // stored as an int to fit its column.
        const auto row = [](const char* control, QAccessible::Role role, const char* name) {
            QTest::newRow(control) << QString::fromUtf8(control) << int(role) << QString::fromUtf8(name);
        };
        row("编辑框1", QAccessible::EditableText, "输入汉字就可以搜索相关图片");
        row("超级列表框1", QAccessible::Table, "图片列表");
        row("编辑框2", QAccessible::EditableText, "跳转到的页数");
        row("编辑框8", QAccessible::EditableText, "跳到并关联的序号");
        row("编辑框4", QAccessible::EditableText, "图片描述");
        row("组合框1", QAccessible::ComboBox, "添加分类");
        row("组合框2", QAccessible::ComboBox, "快捷分类选择");
        row("选择框2", QAccessible::CheckBox, "设置为常用");
        row("编辑框6", QAccessible::EditableText, "最新版程序下载地址，点击即复制");
        row("编辑框7", QAccessible::EditableText, "修改或添加新分类");
        row("分组框3", QAccessible::Grouping, "修改或添加新分类");
        row("分组框4", QAccessible::Grouping, "特别提醒：");
        row("分组框5", QAccessible::Grouping, "意见反馈");
        row("按钮20", QAccessible::Button, "跳到并关联第");
        // The picture on preview: record 1 after start-up.
        row("图片框1", QAccessible::Graphic, "第1张图片：图片描述1号");
    }
    void rolesAndNames() {
        QFETCH(QString, control);
        QFETCH(int, role);
        QFETCH(QString, name);
        QWidget* widget = m_harness->window->findChild<QWidget*>(control);
        QVERIFY(widget);
        QAccessibleInterface* accessible = accessibleOf(widget);
        QVERIFY(accessible);
        QCOMPARE(int(accessible->role()), role);
        QCOMPARE(accessible->text(QAccessible::Name), name);
    }

    // Every control that takes the focus has a name of its own, without padding blanks, and every
    // button says what it does.
    void everyControlHasItsOwnName() {
        // Keeping the control with each name lets a clash report both controls, not just the
        // repeated name.
        QMap<QString, QString> names; // name -> control
        for (QWidget* widget : m_harness->window->findChildren<QWidget*>()) {
            // Widgets without an object name are passed over too, since a failure could not say
            // which one it was.
            if (widget->objectName().isEmpty() || widget->focusPolicy() == Qt::NoFocus)
                continue;
            const QString name = accessibleOf(widget)->text(QAccessible::Name);
            QVERIFY2(!name.isEmpty() && name == name.trimmed(),
                     qPrintable(widget->objectName() + ": " + name));
            QVERIFY2(!names.contains(name),
                     qPrintable(name + " for " + names.value(name) + " and " + widget->objectName()));
            names.insert(name, widget->objectName());
            if (widget->inherits("QPushButton"))
                QVERIFY2(!accessibleOf(widget)->text(QAccessible::Description).isEmpty(),
                         qPrintable(widget->objectName()));
        }
        // Guards against a loop that passes because it found next to nothing to check.
        QVERIFY(names.size() > 20);
        // A category box says the category chosen, without the blanks that pad it.
        QCOMPARE(accessibleOf(control("组合框2"))->text(QAccessible::Value), QStringLiteral("常用图片"));
    }

    // A row is read once: each cell says what it holds.
    void rowsSaySerialAndDescription() {
        QAccessibleInterface* list = accessibleOf(control("超级列表框1"));
        QAccessibleTableInterface* table = list->tableInterface();
        QVERIFY(table);
        // Rows and columns count from 0: row 1 is record 2, column 0 its serial and column 1 its
        // description.
        QCOMPARE(table->cellAt(1, 0)->text(QAccessible::Name), QStringLiteral("序号 2"));
        QCOMPARE(table->cellAt(1, 1)->text(QAccessible::Name), QStringLiteral("描述 图片描述2号"));
    }

    // The window is a frame; each counter is one sentence, its numbers not read apart; the two
    // numbers over the picture say what they number.
    void countersAndNumbersAreSentences() {
        QCOMPARE(accessibleOf(m_harness->window.get())->role(), QAccessible::Window);
        // Five records fit on one page, hence one page and five pictures.
        QCOMPARE(accessibleOf(control("标签15"))->text(QAccessible::Name), QStringLiteral("共1页，5张图"));
        QCOMPARE(accessibleOf(control("标签7"))->text(QAccessible::Name), QStringLiteral("第1页"));
        // The labels that show the bare numbers are reported as invisible to the screen reader, so
        // that the sentence is not followed by its own pieces.
        for (const char* number : {"标签6", "标签12", "标签14", "标签8"})
            QVERIFY2(accessibleOf(control(number))->state().invisible, number);
        QCOMPARE(accessibleOf(control("透明标签1"))->text(QAccessible::Name), QStringLiteral("序号 1"));
        QCOMPARE(accessibleOf(control("透明标签5"))->text(QAccessible::Name), QStringLiteral("分类 2"));
        // Each description reads like 图片描述1号, so searching for 描述 hits all five records. The count
        // is compared right after the text is written, without waiting. This step comes last
        // because it changes the listing.
        m_harness->ui().searchBox->writeText(QStringLiteral("描述"));
        QCOMPARE(accessibleOf(control("标签13"))->text(QAccessible::Name), QStringLiteral("本次共搜到5张图"));
    }
};

QTEST_MAIN(TestAccessibility)
#include "TestAccessibility.moc"
