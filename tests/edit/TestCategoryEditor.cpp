/*
 * Adds and renames picture categories through the main window's controls, and checks that accepted
 * changes reach the settings file at once while refused ones leave it as it was. Two boxes have to
 * stay in step: the view box has a fixed entry in front, so category n sits at row n there but at
 * row n - 1 in the add box, with value n in both. Names are compared in padded form, as the boxes
 * and CategoryFile::load give them back.
 */
#include "LibraryFixture.h"
#include "WindowHarness.h"
#include "library/settings/CategoryFile.h"

#include <QtTest>

namespace {

QString padded(const QString& name) {
    return CategoryFile::padded(name);
}

// Checks nothing itself, because refused names go through it too; the caller looks at the messages
// and boxes.
void addCategory(MainWindowControls& ui, const QString& name) {
    ui.categoryNameBox->writeText(name);
    ui.addCategoryButton->click();
}

} // namespace

class TestCategoryEditor : public QObject {
    Q_OBJECT
  private slots:
    void addsToBothBoxesAndSavesAtOnce() {
        LibraryFixture fixture;
        WindowHarness harness(fixture.path());
        MainWindowControls& ui = harness.ui();
        addCategory(ui, QStringLiteral("风景"));
        QCOMPARE(harness.lastMessages(), QStringList{"新分类  风景  添加成功！！！"});
        QCOMPARE(harness.scripted.messages.shown.last().title, QStringLiteral("信息："));
        QCOMPARE(ui.categoryNameBox->text(), QString());
        addCategory(ui, QStringLiteral("人物"));
        QCOMPARE(ui.addCategoryBox->itemTexts(), (QStringList{padded("风景"), padded("人物")}));
        QCOMPARE(ui.addCategoryBox->itemValueAt(1), 2);
        // Adding chooses nothing: the add box has no current item, and the view box stays on its
        // fixed entry.
        QCOMPARE(ui.addCategoryBox->currentItem(), -1);
        QCOMPARE(ui.categoryViewBox->itemTextAt(2), padded("人物"));
        QCOMPARE(ui.categoryViewBox->itemValueAt(2), 2);
        QCOMPARE(ui.categoryViewBox->currentItem(), 0);
        // Saved at once: a run that ends now, however it ends, keeps both.
        QCOMPARE(CategoryFile::load(fixture.file("配置.ini")), (QStringList{padded("风景"), padded("人物")}));

        addCategory(ui, QString());
        QCOMPARE(harness.lastMessages(), QStringList{"新分类    添加成功！！！"});
        // An empty name is accepted and becomes fourteen blanks, an item of its own.
        QCOMPARE(ui.addCategoryBox->itemTextAt(2), QString(14, u' '));
    }

    void refusesNamesTheFileCannotKeepApart_data() {
        QTest::addColumn<QString>("name");
        // The first three names clash with "风景" or "Lake" once case and outer blanks are ignored;
        // the other four hold characters that have a meaning of their own in an ini file.
        QTest::newRow("same name") << "风景";
        QTest::newRow("other case") << "lake";
        QTest::newRow("outer blanks") << "  风景 ";
        QTest::newRow("bracket") << "a]b";
        QTest::newRow("open bracket") << "[a";
        QTest::newRow("equals") << "a=b";
        QTest::newRow("line break") << "a\nb";
    }
    void refusesNamesTheFileCannotKeepApart() {
        QFETCH(QString, name);
        LibraryFixture fixture;
        WindowHarness harness(fixture.path());
        MainWindowControls& ui = harness.ui();
        addCategory(ui, QStringLiteral("风景"));
        addCategory(ui, QStringLiteral("Lake"));
        // The third category clashes with none of the names tried; it is the one to be renamed
        // below.
        addCategory(ui, QStringLiteral("其他"));
        // Raw bytes rather than loaded names, so that a change in the file's layout would show
        // too. The lambda closes the file on return, before the window may write again.
        const QByteArray saved = [&] {
            QFile f(fixture.file("配置.ini"));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        addCategory(ui, name);
        QCOMPARE(harness.scripted.messages.shown.last().title, QStringLiteral("注意："));
        QCOMPARE(ui.addCategoryBox->count(), 3);
        QCOMPARE(ui.categoryViewBox->count(), 4);
        // A refused name stays in the box, whereas a successful add clears it.
        QCOMPARE(ui.categoryNameBox->text(), name);

        // Renaming "其他" to the name is refused the same way.
        const int messages = int(harness.scripted.messages.shown.size());
        ui.modifyCategoriesCheckBox->click();
        // Row 3 is "其他": the fixed entry, "风景" and "Lake" come before it.
        ui.categoryViewBox->setCurrentItem(3);
        ui.categoryNameBox->writeText(name);
        ui.renameCategoryButton->click();
        // Exactly one message more: the refusal is reported once.
        QCOMPARE(harness.scripted.messages.shown.size(), messages + 1);
        QCOMPARE(ui.addCategoryBox->itemTextAt(2), padded("其他"));
        QCOMPARE(ui.categoryViewBox->itemTextAt(3), padded("其他"));
        QFile f(fixture.file("配置.ini"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), saved);
    }

    void renamesInBothBoxes() {
        LibraryFixture fixture;
        WindowHarness harness(fixture.path());
        MainWindowControls& ui = harness.ui();
        addCategory(ui, QStringLiteral("风景"));
        addCategory(ui, QStringLiteral("lake"));
        const int messages = int(harness.scripted.messages.shown.size());

        ui.modifyCategoriesCheckBox->click();
        QVERIFY(!ui.addCategoryButton->isEnabled());
        // Row 2 here and row 1 in the add box are the same category, "lake".
        ui.categoryViewBox->setCurrentItem(2);
        ui.categoryNameBox->writeText(QStringLiteral("Lake"));
        ui.renameCategoryButton->click(); // its own name in another case: allowed
        QCOMPARE(ui.categoryViewBox->itemTextAt(2), padded("Lake"));
        QCOMPARE(ui.addCategoryBox->itemTextAt(1), padded("Lake"));
        QCOMPARE(ui.categoryViewBox->itemValueAt(2), 2);
        // A rename keeps both the chosen item and the typed name, and the message count below
        // shows that it succeeds silently.
        QCOMPARE(ui.categoryViewBox->currentItem(), 2);
        QCOMPARE(ui.categoryNameBox->text(), QStringLiteral("Lake"));
        QCOMPARE(harness.scripted.messages.shown.size(), messages);
        QCOMPARE(CategoryFile::load(fixture.file("配置.ini")), (QStringList{padded("风景"), padded("Lake")}));

        // "Lake" is still in the name box, so this tries to give the fixed entry a usable name and
        // is refused for the entry alone.
        ui.categoryViewBox->setCurrentItem(0);
        ui.renameCategoryButton->click();
        QCOMPARE(harness.lastMessages(),
                 QStringList{"其他分类均可改变，但常用图片分类为基本分类，不容改变！！！"});
        QCOMPARE(ui.categoryViewBox->itemTextAt(0), QStringLiteral("     常用图片              "));

        ui.modifyCategoriesCheckBox->click(); // clearing the tick enables adding again
        QVERIFY(ui.addCategoryButton->isEnabled());
        ui.modifyCategoriesCheckBox->setChecked(true);
        ui.addCategoryButton->setEnabled(false);
        // Modifying mode is left through setChecked, which emits no clicked signal, unlike the
        // click() above.
        ui.modifyCategoriesCheckBox->setChecked(false);
        ui.renameCategoryButton->click(); // "修改" outside modifying mode just enables adding
        QVERIFY(ui.addCategoryButton->isEnabled());
    }

    void savedCategoriesComeBackNumberedInOrder() {
        // The fixture outlives both windows, so the second one starts from the files the first one
        // left.
        LibraryFixture fixture;
        {
            // The inner scope destroys the first window before the second opens the same library.
            WindowHarness harness(fixture.path());
            addCategory(harness.ui(), QStringLiteral("甲"));
            addCategory(harness.ui(), QStringLiteral("乙"));
        } // not closed: as if the program had been killed
        WindowHarness harness(fixture.path());
        QCOMPARE(harness.ui().addCategoryBox->itemTexts(), (QStringList{padded("甲"), padded("乙")}));
        // Values follow the saved order: "乙" was added second and gets 2 again.
        QCOMPARE(harness.ui().categoryViewBox->itemValueAt(2), 2);
    }
};

// The .moc include below is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestCategoryEditor)
#include "TestCategoryEditor.moc"
