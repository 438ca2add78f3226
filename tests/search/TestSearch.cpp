/*
 * Exercises the main window's search box against temporary libraries and checks the hit count, the
 * listed rows and the box's own text. Each test builds a LibraryFixture on disk, opens a
 * WindowHarness on its path and writes into the box. The results are read from the label and the
 * list straight after that call, so the tests rely on the search finishing before the call
 * returns. The fixture is declared before the harness, so the window is destroyed before the
 * folder it reads.
 */
#include "LibraryFixture.h"
#include "WindowHarness.h"

#include <QtTest>

class TestSearch : public QObject {
    Q_OBJECT
  private slots:
    void typingNarrowsTheList() {
        LibraryFixture fixture({.records = 65});
        // Generated descriptions look like "图片描述4号" and hold no "猫", so exactly these four of the
        // 65 records can match.
        QVERIFY(fixture.describe({{4, "橘猫晒太阳"}, {30, "两只小猫"}, {61, "猫和狗"}, {62, "Cat 猫咪"}}));
        WindowHarness harness(fixture.path());
        MainWindowControls& ui = harness.ui();
        ui.searchBox->writeText(QStringLiteral("猫"));
        QCOMPARE(ui.hitCountLabel->text(), QStringLiteral("4"));
        QVERIFY(!ui.hitCountCaption->isHidden() && !ui.hitCountLabel->isHidden());
        // The listing is final at once: the hits in record order, no blank rows to clean up.
        QCOMPARE(harness.column(0), (QStringList{"4", "30", "61", "62"}));
        QCOMPARE(harness.column(1)[1], QStringLiteral("两只小猫"));
        QVERIFY(!ui.cleanUpTimer->isActive());
        QVERIFY(ui.recordList->isVisible() || !ui.recordList->isHidden());

        // Letter case is ignored: "cAT" finds "Cat 猫咪" in record 62.
        ui.searchBox->writeText(QStringLiteral("cAT"));
        QCOMPARE(ui.hitCountLabel->text(), QStringLiteral("1"));
        QCOMPARE(harness.column(0), QStringList{"62"});

        ui.searchBox->writeText(QStringLiteral("长颈鹿"));
        QCOMPARE(ui.hitCountLabel->text(), QStringLiteral("0"));
        QVERIFY(!ui.hitCountCaption->isHidden());
        QCOMPARE(ui.recordList->rowCount(), 0);
        QVERIFY(!ui.recordList->isHidden());
    }

    void emptyTextAndPlaceholderDoNothing() {
        LibraryFixture fixture({.records = 5});
        WindowHarness harness(fixture.path());
        MainWindowControls& ui = harness.ui();
        // "号" ends every generated description, so all 5 records are listed before the texts that
        // must change nothing.
        ui.searchBox->writeText(QStringLiteral("号"));
        ui.cleanUpTimer->stop();
        const QStringList rows = harness.column(0);
        ui.searchBox->writeText(QString());
        ui.searchBox->writeText(QStringLiteral("输入汉字就可以搜索相关图片"));
        QCOMPARE(harness.column(0), rows);
        QCOMPARE(ui.hitCountLabel->text(), QStringLiteral("5"));
    }

    void focusEmptiesAndRestoresTheBox() {
        LibraryFixture fixture({.records = 5});
        WindowHarness harness(fixture.path(), true);
        QVERIFY(QTest::qWaitForWindowExposed(harness.window.get()));
        MainWindowControls& ui = harness.ui();
        // Focus starts in another box, so that moving it to the search box is a real change of
        // focus.
        ui.addDescriptionBox->setFocus();
        QStringList written;
        QObject::connect(ui.searchBox, &EditBox::textChangedEvent,
                         [&](const QString& t) { written.append(t); });
        ui.searchBox->setFocus();
        QCOMPARE(ui.searchBox->text(), QString());
        // Of "图片描述1号" to "图片描述5号" only the last holds a "5".
        QTest::keyClicks(ui.searchBox, "5");
        QCOMPARE(ui.hitCountLabel->text(), QStringLiteral("1"));
        ui.addDescriptionBox->setFocus();
        QCOMPARE(ui.searchBox->text(), QStringLiteral("输入汉字就可以搜索相关图片"));
        // Clearing the box and putting the placeholder back both emit the change event, yet
        // neither starts a search: the count stays at 1.
        QCOMPARE(written, (QStringList{"", "5", "输入汉字就可以搜索相关图片"}));
        QCOMPARE(ui.hitCountLabel->text(), QStringLiteral("1"));
    }

    // The search runs over the library as it is now: what is added or edited in this run is found
    // by the next keystroke, and an old description no longer is.
    void addedAndEditedDescriptionsAreSearchedAtOnce() {
        LibraryFixture fixture({.records = 2});
        WindowHarness harness(fixture.path());
        MainWindowControls& ui = harness.ui();
        PictureLibrary& pictures = harness.library.pictures;
        QString error;
        // Two records exist, so the new one gets number 3.
        QCOMPARE(pictures.addPicture(fixture.dataPath() + "1.png", "1", "新来的长颈鹿", false, &error), 3);
        QVERIFY(pictures.setDescription(1, QStringLiteral("长颈鹿和斑马"), &error));
        ui.searchBox->writeText(QStringLiteral("长颈鹿"));
        QCOMPARE(ui.hitCountLabel->text(), QStringLiteral("2"));
        QCOMPARE(harness.column(0), (QStringList{"1", "3"}));
        ui.searchBox->writeText(LibraryFixture::descriptionOf(1));
        QCOMPARE(ui.hitCountLabel->text(), QStringLiteral("0"));
    }
};

QTEST_MAIN(TestSearch)
#include "TestSearch.moc"
