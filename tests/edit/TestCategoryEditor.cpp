#include "LibraryFixture.h"
#include "WindowHarness.h"
#include "library/settings/CategoryFile.h"

#include <QtTest>

namespace {

QString padded(const QString& name) {
    return CategoryFile::padded(name);
}

void addCategory(MainWindowControls& ui, const QString& name) {
    ui.编辑框7->writeText(name);
    ui.按钮5->click();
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
        QCOMPARE(ui.编辑框7->text(), QString());
        addCategory(ui, QStringLiteral("人物"));
        QCOMPARE(ui.组合框1->itemTexts(), (QStringList{padded("风景"), padded("人物")}));
        QCOMPARE(ui.组合框1->itemValueAt(1), 2);
        QCOMPARE(ui.组合框1->currentItem(), -1);
        QCOMPARE(ui.组合框2->itemTextAt(2), padded("人物"));
        QCOMPARE(ui.组合框2->itemValueAt(2), 2);
        QCOMPARE(ui.组合框2->currentItem(), 0);
        // Saved at once: a run that ends now, however it ends, keeps both.
        QCOMPARE(CategoryFile::load(fixture.file("配置.ini")), (QStringList{padded("风景"), padded("人物")}));

        addCategory(ui, QString());
        QCOMPARE(harness.lastMessages(), QStringList{"新分类    添加成功！！！"});
        QCOMPARE(ui.组合框1->itemTextAt(2), QString(14, u' '));
    }

    void refusesNamesTheFileCannotKeepApart_data() {
        QTest::addColumn<QString>("name");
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
        addCategory(ui, QStringLiteral("其他"));
        const QByteArray saved = [&] {
            QFile f(fixture.file("配置.ini"));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        addCategory(ui, name);
        QCOMPARE(harness.scripted.messages.shown.last().title, QStringLiteral("注意："));
        QCOMPARE(ui.组合框1->count(), 3);
        QCOMPARE(ui.组合框2->count(), 4);
        QCOMPARE(ui.编辑框7->text(), name);

        // Renaming "其他" to the name is refused the same way.
        const int messages = int(harness.scripted.messages.shown.size());
        ui.选择框3->click();
        ui.组合框2->setCurrentItem(3);
        ui.编辑框7->writeText(name);
        ui.按钮6->click();
        QCOMPARE(harness.scripted.messages.shown.size(), messages + 1);
        QCOMPARE(ui.组合框1->itemTextAt(2), padded("其他"));
        QCOMPARE(ui.组合框2->itemTextAt(3), padded("其他"));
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

        ui.选择框3->click();
        QVERIFY(!ui.按钮5->isEnabled());
        ui.组合框2->setCurrentItem(2);
        ui.编辑框7->writeText(QStringLiteral("Lake"));
        ui.按钮6->click(); // its own name in another case: allowed
        QCOMPARE(ui.组合框2->itemTextAt(2), padded("Lake"));
        QCOMPARE(ui.组合框1->itemTextAt(1), padded("Lake"));
        QCOMPARE(ui.组合框2->itemValueAt(2), 2);
        QCOMPARE(ui.组合框2->currentItem(), 2);
        QCOMPARE(ui.编辑框7->text(), QStringLiteral("Lake"));
        QCOMPARE(harness.scripted.messages.shown.size(), messages);
        QCOMPARE(CategoryFile::load(fixture.file("配置.ini")), (QStringList{padded("风景"), padded("Lake")}));

        ui.组合框2->setCurrentItem(0);
        ui.按钮6->click();
        QCOMPARE(harness.lastMessages(),
                 QStringList{"其他分类均可改变，但常用图片分类为基本分类，不容改变！！！"});
        QCOMPARE(ui.组合框2->itemTextAt(0), QStringLiteral("     常用图片              "));

        ui.选择框3->click(); // clearing the tick enables adding again
        QVERIFY(ui.按钮5->isEnabled());
        ui.选择框3->setChecked(true);
        ui.按钮5->setEnabled(false);
        ui.选择框3->setChecked(false);
        ui.按钮6->click(); // "修改" outside modifying mode just enables adding
        QVERIFY(ui.按钮5->isEnabled());
    }

    void savedCategoriesComeBackNumberedInOrder() {
        LibraryFixture fixture;
        {
            WindowHarness harness(fixture.path());
            addCategory(harness.ui(), QStringLiteral("甲"));
            addCategory(harness.ui(), QStringLiteral("乙"));
        } // not closed: as if the program had been killed
        WindowHarness harness(fixture.path());
        QCOMPARE(harness.ui().组合框1->itemTexts(), (QStringList{padded("甲"), padded("乙")}));
        QCOMPARE(harness.ui().组合框2->itemValueAt(2), 2);
    }
};

QTEST_MAIN(TestCategoryEditor)
#include "TestCategoryEditor.moc"
