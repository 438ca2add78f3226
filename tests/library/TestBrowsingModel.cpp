#include "LibraryFixture.h"
#include "library/BrowsingModel.h"
#include "library/PictureLibrary.h"
#include "library/store/PictureStore.h"
#include "library/store/StorePassword.h"
#include "search/SearchFilter.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

QList<int> range(int first, int last) {
    QList<int> records;
    for (int n = first; n <= last; ++n)
        records.append(n);
    return records;
}

// A fixture's records in the live library, with the model over it; no window.
struct Browsing {
    explicit Browsing(const LibraryFixture& fixture) {
        QVERIFY(store.open(fixture.storePath(), storePassword()));
        library.load(fixture.dataPath(), int(QDir(fixture.dataPath()).entryList(QDir::Files).size()));
    }
    PictureStore store;
    PictureLibrary library{store};
    BrowsingModel model{library};
};

} // namespace

// What the window shows of the library, without the window: the listings, the current row and
// the record on show, as handlers and the live library change them.
class TestBrowsingModel : public QObject {
    Q_OBJECT
  private slots:
    // A page: its records, no current row, the hit count as it was.
    void pages_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QList<int>>("records");
        QTest::newRow("first page") << 1 << range(1, 30);
        QTest::newRow("last page of 65") << 3 << range(61, 65);
        QTest::newRow("a page beyond the last") << 4 << QList<int>{};
    }
    void pages() {
        QFETCH(int, page);
        QFETCH(QList<int>, records);
        Browsing browsing(LibraryFixture::shared(65));
        BrowsingModel& model = browsing.model;
        model.showCategory(2);
        model.setCurrentRow(2);
        QSignalSpy replaced(&model, &BrowsingModel::listingReplaced);
        QSignalSpy pageSaid(&model, &BrowsingModel::currentPageChanged);
        model.showPage(page);
        QCOMPARE(model.records(), records);
        QCOMPARE(model.rowCount(), records.size());
        QCOMPARE(replaced.size(), 1);
        QCOMPARE(pageSaid.size(), 1);
        QCOMPARE(model.currentPage(), page);
        QCOMPARE(model.currentRow(), -1);
        QVERIFY(model.hitCount().has_value());
        if (!records.isEmpty()) {
            QCOMPARE(model.index(0, BrowsingModel::SerialColumn).data().toString(),
                     QString::number(records.first()));
            QCOMPARE(model.index(0, BrowsingModel::DescriptionColumn).data().toString(),
                     LibraryFixture::descriptionOf(records.first()));
        }
    }

    // Hits: a search, a category, the favourites; the page stays.
    void hitListings_data() {
        QTest::addColumn<QString>("listing");
        QTest::addColumn<QList<int>>("records");
        // Record k is in category k % 3 + 1, a favourite when k % 4 == 0.
        QTest::newRow("category 2") << "category 2" << QList<int>{1, 4, 7, 10, 13};
        QTest::newRow("an empty category") << "category 9" << QList<int>{};
        QTest::newRow("favourites") << "favourites" << QList<int>{4, 8, 12};
        QTest::newRow("a search") << "search 描述1" << QList<int>{1, 10, 11, 12, 13};
        QTest::newRow("a search without hits") << "search 猫" << QList<int>{};
    }
    void hitListings() {
        QFETCH(QString, listing);
        QFETCH(QList<int>, records);
        LibraryFixture fixture({.records = 13, .favouriteEvery = 4});
        Browsing browsing(fixture);
        BrowsingModel& model = browsing.model;
        model.showPage(1);
        model.setCurrentRow(2);
        const QString argument = listing.section(u' ', 1);
        if (listing.startsWith(u"category"))
            model.showCategory(argument.toInt());
        else if (listing == u"favourites")
            model.showFavourites();
        else
            model.showHits(SearchFilter::hits(browsing.library, argument));
        QCOMPARE(model.records(), records);
        QCOMPARE(model.hitCount(), std::optional<int>(int(records.size())));
        QCOMPARE(model.currentRow(), -1);
        QCOMPARE(model.currentPage(), 1);
        model.hideHitCount();
        QCOMPARE(model.hitCount(), std::nullopt);
    }

    // A row made current is announced once; a new listing has none, without a word.
    void currentRowAndRecordOnShow() {
        Browsing browsing(LibraryFixture::shared(65));
        BrowsingModel& model = browsing.model;
        model.showPage(2);
        QSignalSpy rows(&model, &BrowsingModel::currentRowChanged);
        model.setCurrentRow(4);
        model.setCurrentRow(4);
        model.setCurrentRow(30); // no such row
        model.setCurrentRow(-1);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0][0].toInt(), 4);
        QCOMPARE(rows[1][0].toInt(), -1);
        model.setCurrentRow(4);
        QCOMPARE(model.recordAt(4), 35);
        model.showPage(2);
        QCOMPARE(model.currentRow(), -1);
        QCOMPARE(rows.size(), 3);

        QSignalSpy shown(&model, &BrowsingModel::recordOnShowChanged);
        model.setRecordOnShow(35);
        model.setRecordOnShow(35); // said again: after a removal the same number is another record
        QCOMPARE(shown.size(), 2);
        QCOMPARE(model.recordOnShow(), 35);
    }

    // What is stored anew shows at once in its rows and on preview; a removal takes its row away
    // and moves the records after it up, an add reaches the next listing.
    void followsTheLiveLibrary() {
        LibraryFixture fixture({.records = 5});
        Browsing browsing(fixture);
        BrowsingModel& model = browsing.model;
        PictureLibrary& library = browsing.library;
        model.showHits({2, 4, 5});
        model.setRecordOnShow(4);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy shown(&model, &BrowsingModel::recordOnShowChanged);
        QString error;
        QVERIFY(library.setDescription(4, QStringLiteral("改过的"), &error));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed[0][0].value<QModelIndex>().row(), 1);
        QCOMPARE(model.index(1, BrowsingModel::DescriptionColumn).data().toString(), QStringLiteral("改过的"));
        QCOMPARE(shown.size(), 1);
        QVERIFY(library.setFavourite(2, true, &error)); // not on show: its row only
        QCOMPARE(changed.size(), 2);
        QCOMPARE(shown.size(), 1);

        QVERIFY(library.removePicture(2, &error));
        QCOMPARE(model.records(), (QList<int>{3, 4}));
        QCOMPARE(model.recordOnShow(), 3); // the record on preview moved up with the others
        QCOMPARE(model.index(0, BrowsingModel::DescriptionColumn).data().toString(), QStringLiteral("改过的"));
        QVERIFY(library.removePicture(4, &error));
        QVERIFY(library.removePicture(3, &error)); // the record on show (4) is beyond the last now
        QCOMPARE(model.recordOnShow(), 0);

        QCOMPARE(library.addPicture(fixture.dataPath() + "1.png", "1", "新来的", false, &error), 3);
        model.showPage(1);
        QCOMPARE(model.records(), (QList<int>{1, 2, 3}));
        QCOMPARE(model.index(2, BrowsingModel::DescriptionColumn).data().toString(), QStringLiteral("新来的"));
    }

    // Rows of records without a serial are blank: the clean-up takes them one at a time, and the
    // current row stays with its record. A listing put back has its rows, hits and current row.
    void blankRowsAndListingPutBack() {
        LibraryFixture fixture({.records = 6});
        Browsing browsing(fixture);
        for (const int n : {1, 4}) {
            browsing.store.goTo(n);
            QVERIFY(browsing.store.writeText(1, QString()));
        }
        browsing.library.load(fixture.dataPath(), 7);
        BrowsingModel& model = browsing.model;
        model.showPage(1);
        const BrowsingModel::Listing page = model.listing();
        model.setCurrentRow(4); // record 5
        QCOMPARE(model.recordAt(0), 0);
        QCOMPARE(model.nextBlankRow(), 0);
        model.removeOneBlankRow();
        QCOMPARE(model.nextBlankRow(), 2);
        model.removeOneBlankRow();
        QCOMPARE(model.nextBlankRow(), -1);
        QCOMPARE(model.records(), (QList<int>{2, 3, 5, 6}));
        QCOMPARE(model.recordAt(model.currentRow()), 5);

        model.showHits({6});
        model.restore(page);
        QCOMPARE(model.records(), range(1, 6));
        QCOMPARE(model.hitCount(), std::nullopt);
        QCOMPARE(model.currentRow(), -1);
    }
};

QTEST_MAIN(TestBrowsingModel)
#include "TestBrowsingModel.moc"
