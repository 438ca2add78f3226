/*
 * Drives the main window's paged record list through its buttons and boxes, and checks which
 * records fill it, which row is current and which page is shown. A test builds a WindowHarness
 * over a library folder, clicks or types, then compares columns, labels and messages with serials
 * worked out from pages of thirty records. Serials equal record numbers until blankSerials takes
 * some away; the tests that do so write to the store and make a fixture of their own. They also
 * stop the clean-up timer while setting up, or rows could go before the test is ready.
 */
#include "LibraryFixture.h"
#include "WindowHarness.h"

#include "library/filing/LibraryFolder.h"

#include <QtTest>

namespace {

// Takes the serials of `records` away, in the store and in the live library: their rows are blank.
void blankSerials(WindowHarness& harness, const QList<int>& records) {
    PictureStore& store = harness.library.pictureStore;
    for (const int n : records) {
        // The order matters: writeText is given no record number, so the store has to stand on
        // record n first.
        store.goTo(n);
        // A failed QVERIFY returns from this helper only: the failure is recorded, but the calling
        // test runs on.
        QVERIFY(store.writeText(1, QString()));
    }
    // The live library is loaded again to take in the blank serials; its file count is passed back
    // unchanged, since no picture was added or removed.
    harness.library.pictures.load(LibraryFolder::dataDirectory(), harness.library.pictures.fileCount());
}

// Both ends are included: serials(61, 65) gives five texts, "61" to "65".
QStringList serials(int first, int last) {
    QStringList texts;
    for (int k = first; k <= last; ++k)
        texts.append(QString::number(k));
    return texts;
}

// Whether the list's current row is wholly inside what the list shows.
bool currentRowInView(ListView* list) {
    // visualRect answers in viewport coordinates, so the viewport's rectangle is the one to
    // compare with. A row cut off at an edge fails contains.
    const QRect row = list->visualRect(list->currentIndex());
    return list->currentRowIndex() >= 0 && list->viewport()->rect().contains(row);
}

} // namespace

class TestPagedList : public QObject {
    Q_OBJECT
  private slots:
    void pagesThroughSixtyFiveRecords() {
        WindowHarness harness(LibraryFixture::shared(65).path());
        MainWindowControls& ui = harness.ui();
        ui.previousPageButton->click(); // previous on page 1: nothing
        QCOMPARE(harness.column(0), serials(1, 30));
        ui.nextPageButton->click();
        QCOMPARE(harness.column(0), serials(31, 60));
        QCOMPARE(harness.column(1).first(), LibraryFixture::descriptionOf(31));
        QCOMPARE(ui.recordList->currentRowIndex(), -1);
        ui.nextPageButton->click();
        QCOMPARE(harness.column(0), serials(61, 65));
        QCOMPARE(ui.currentPageLabel->text(), QStringLiteral("3"));
        // The current row serves as a marker: a refill would reset it to -1, as the page turn
        // above did, so finding 2 afterwards shows that the list was left alone.
        ui.recordList->setCurrentRowIndex(2);
        ui.nextPageButton->click(); // next on the last page: nothing, not even a refill
        QCOMPARE(ui.recordList->currentRowIndex(), 2);
        QCOMPARE(harness.library.browsing.currentPage(), 3);
        ui.previousPageButton->click();
        QCOMPARE(harness.column(0), serials(31, 60));
        ui.hitCountCaption->show();
        ui.hitCountLabel->show();
        ui.firstPageButton->click();
        QCOMPARE(harness.column(0), serials(1, 30));
        // isHidden tells a widget's own hidden state, so it gives an answer even when the window
        // is not on screen.
        QVERIFY(ui.hitCountCaption->isHidden() && ui.hitCountLabel->isHidden());
        QCOMPARE(harness.library.browsing.currentPage(), 1);
    }

    // A short page replaced by a full page, or a page by a list of hits, leaves the current row in
    // view.
    void currentRowStaysInView() {
        WindowHarness harness(LibraryFixture::shared(40).path(), true);
        QVERIFY(QTest::qWaitForWindowExposed(harness.window.get()));
        MainWindowControls& ui = harness.ui();
        ListView* list = ui.recordList;
        ui.nextPageButton->click(); // page 2: ten rows
        ui.recordNumberBox->writeText(QStringLiteral("30"));
        // Record 30 is the last row of page 1, index 29, so the list grows from ten rows to thirty
        // and has to scroll to its far end.
        ui.jumpToRecordButton->click();
        QCOMPARE(ui.previewSerialLabel->text(), QStringLiteral("30"));
        QVERIFY(currentRowInView(list));

        ui.searchBox->writeText(QStringLiteral("3号")); // hits 3, 13, 23, 33
        list->setCurrentRowIndex(3);
        QCOMPARE(ui.previewSerialLabel->text(), QStringLiteral("33"));
        QVERIFY(currentRowInView(list));
        ui.nextPictureButton->click(); // a step on to 34, on page 2 of ten rows
        QVERIFY(currentRowInView(list));
    }

    // The current row moves up as blank rows above it are taken away by the clean-up timer (rows
    // of records without a serial), and stays in view.
    void currentRowStaysInViewWhileBlankRowsGo() {
        LibraryFixture fixture({.records = 65});
        WindowHarness harness(fixture.path(), true);
        QVERIFY(QTest::qWaitForWindowExposed(harness.window.get()));
        MainWindowControls& ui = harness.ui();
        ListView* list = ui.recordList;
        QList<int> firstTwenty, all;
        // `all` takes only records 21 to 65; joined behind firstTwenty it completes the run from 1
        // to 65.
        for (int n = 1; n <= 65; ++n)
            (n <= 20 ? firstTwenty : all).append(n);
        blankSerials(harness, firstTwenty);
        // Stopped before the hits are shown as well, so that no tick can come in between.
        ui.cleanUpTimer->stop();
        harness.library.browsing.showHits(firstTwenty + all);
        ui.cleanUpTimer->stop(); // ticked by hand below
        // Row 30 holds record 31, with the twenty blank rows above it.
        list->setCurrentRowIndex(30);
        // At the top of the view the row has no slack: when a row above goes, it would slip out of
        // sight unless the list scrolled along.
        list->scrollTo(list->currentIndex(), QAbstractItemView::PositionAtTop);
        while (harness.library.browsing.nextBlankRow() >= 0) {
            // Calling the signal emits it, so a tick happens here without waiting; the empty
            // braces fill in Qt's private-signal argument.
            ui.cleanUpTimer->timeout({});
            QVERIFY2(currentRowInView(list), qPrintable(QString::number(list->rowCount())));
        }
        // Twenty rows have gone from above, so the current index fell from 30 to 10 while the
        // record stayed the same.
        QCOMPARE(list->cell(list->currentRowIndex(), 0), QStringLiteral("31"));
    }

    void lastPageOfSixtyHoldsThirty() {
        // Sixty is an exact multiple of thirty: page 2 is the last page and a full one.
        LibraryFixture fixture({.records = 60});
        WindowHarness harness(fixture.path());
        harness.ui().nextPageButton->click();
        QCOMPARE(harness.column(0), serials(31, 60));
    }

    void jumpToPage_data() {
        QTest::addColumn<QString>("typed");
        // An empty message marks a jump that is accepted; `page` is the page expected afterwards,
        // which stays 1 for a rejected one.
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("page");
        QTest::newRow("page 2") << "2"
                                << "" << 2;
        // Leading digits are enough: "3abc" counts as 3.
        QTest::newRow("3abc") << "3abc"
                              << "" << 3;
        QTest::newRow("beyond") << "7"
                                << "你已经超出总页数，总页数共3页，请重新输入！！！" << 1;
        QTest::newRow("zero") << "0"
                              << "页数从1开始，总页数共3页，请重新输入！！！" << 1;
        QTest::newRow("negative") << "-2"
                                  << "页数从1开始，总页数共3页，请重新输入！！！" << 1;
        QTest::newRow("empty") << ""
                               << "请输入将要跳转的页数！！！" << 1;
    }
    void jumpToPage() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(int, page);
        WindowHarness harness(LibraryFixture::shared(65).path());
        MainWindowControls& ui = harness.ui();
        ui.hitCountCaption->show();
        ui.pageNumberBox->writeText(typed);
        ui.jumpToPageButton->click();
        QCOMPARE(harness.library.browsing.currentPage(), page);
        QCOMPARE(ui.currentPageLabel->text(), QString::number(page));
        // The first serial of a page: page 3 gives 90 - 29 = 61.
        QCOMPARE(ui.recordList->cell(0, 0), QString::number(page * 30 - 29));
        QCOMPARE(ui.pageNumberBox->text(), QString());
        // Unlike the first-page button, a jump leaves the hit count showing, whether it is
        // accepted or rejected.
        QVERIFY(!ui.hitCountCaption->isHidden());
        QCOMPARE(ui.pageNumberBox->inputMode(), typed.isEmpty() ? EditBox::Normal : EditBox::IntegerText);
        if (message.isEmpty()) {
            QCOMPARE(harness.scripted.messages.shown.size(), 0);
            QCOMPARE(ui.recordList->currentRowIndex(), -1);
            return;
        }
        QCOMPARE(harness.lastMessages(), QStringList{message});
        QCOMPARE(harness.scripted.messages.shown.last().title,
                 typed.isEmpty() ? QStringLiteral("注意：") : QStringLiteral("信息："));
        // The rejected jump leaves the current page, so "下一页" goes on from page 1.
        ui.nextPageButton->click();
        QCOMPARE(harness.column(0), serials(31, 60));
    }

    void timerRemovesOneBlankRowPerTick() {
        LibraryFixture fixture({.records = 7});
        WindowHarness harness(fixture.path());
        MainWindowControls& ui = harness.ui();
        blankSerials(harness, {1, 2, 4, 6});
        ui.cleanUpTimer->stop();
        harness.library.browsing.showHits({1, 3, 2, 4, 5, 6}); // serials "", "3", "", "", "5", ""
        QVERIFY(ui.cleanUpTimer->isActive());
        // Stopped until the recorder below is connected, so that no tick goes unrecorded.
        ui.cleanUpTimer->stop();
        QList<QStringList> afterEachTick;
        // Slots run in the order they were connected, so this one sees the column after the
        // window's own handler has removed a row.
        QObject::connect(ui.cleanUpTimer, &QTimer::timeout, [&] { afterEachTick.append(harness.column(0)); });
        ui.cleanUpTimer->start(10);
        // With the last blank row gone the timer stops: no more wake-ups.
        QTRY_VERIFY(!ui.cleanUpTimer->isActive());
        // The topmost blank row goes first. Four blanks give four snapshots, and a tick too many
        // would add a fifth.
        const QList<QStringList> expected{
            {"3", "", "", "5", ""}, {"3", "", "5", ""}, {"3", "5", ""}, {"3", "5"}};
        QCOMPARE(afterEachTick, expected);
    }

    void emptyLibraryPagesNowhere() {
        LibraryFixture fixture;
        WindowHarness harness(fixture.path());
        MainWindowControls& ui = harness.ui();
        ui.nextPageButton->click();
        // Even without records the page number stays at 1, never 0.
        QCOMPARE(harness.library.browsing.currentPage(), 1);
        ui.firstPageButton->click();
        QCOMPARE(ui.recordList->rowCount(), 0);
        QCOMPARE(ui.currentPageLabel->text(), QStringLiteral("1"));
    }
};

QTEST_MAIN(TestPagedList)
#include "TestPagedList.moc"
