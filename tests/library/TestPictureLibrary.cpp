#include "LibraryFixture.h"
#include "library/PictureLibrary.h"
#include "library/filing/LibraryFolder.h"
#include "library/store/PictureStore.h"
#include "library/store/StorePassword.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Files of the data folder that no record holds.
bool makeSpareFiles(const QString& dataPath, int count) {
    for (int k = 1; k <= count; ++k)
        if (!QFile(dataPath + QStringLiteral("spare%1").arg(k)).open(QIODevice::WriteOnly))
            return false;
    return true;
}

// A library of `records` records, record k naming the file k.png, which is in the data folder
// unless k is among `missing`; stored in one go, as a large library is quick to make that way.
bool makeLibrary(const QString& folder, int records, const QList<int>& missing = {}) {
    QString error;
    if (!LibraryFolder::createEmpty(folder, &error))
        return false;
    PictureStore store;
    if (!store.open(folder + "/data.edb", storePassword()))
        return false;
    QList<QList<QVariant>> rows;
    for (int k = 1; k <= records; ++k) {
        const QString name = QStringLiteral("%1.png").arg(k);
        rows.append({QString::number(k), name, QStringLiteral("1"), QStringLiteral("描述%1").arg(k), false});
        if (!missing.contains(k) && !QFile(folder + "/data/" + name).open(QIODevice::WriteOnly))
            return false;
    }
    return store.appendRecords(rows);
}

} // namespace

class TestPictureLibrary : public QObject {
    Q_OBJECT
  private:
    QTemporaryDir m_sources;

  private slots:
    void initTestCase() { QVERIFY(LibraryFixture::writePicture(m_sources.filePath("new.png"))); }

    // Whether 添加 may add one more picture, judged on the data folder as it is when asked:
    // `adds` pictures are added one after the other, each found room for, before the last verdict.
    void roomIsCountedNow_data() {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("spareFiles");
        QTest::addColumn<QList<int>>("missing");
        QTest::addColumn<int>("adds");
        QTest::addColumn<int>("verdict");
        QTest::addColumn<QStringList>("missingFiles");
        using Room = PictureLibrary::Room;
        QTest::newRow("0 files, 0 records")
            << 0 << 0 << QList<int>{} << 0 << int(Room::Free) << QStringList{};
        QTest::newRow("4 files, 3 records, 3 adds")
            << 3 << 1 << QList<int>{} << 3 << int(Room::Free) << QStringList{};
        QTest::newRow("998 files, 998 records")
            << 998 << 0 << QList<int>{} << 1 << int(Room::Full) << QStringList{};
        QTest::newRow("999 files, 999 records")
            << 999 << 0 << QList<int>{} << 0 << int(Room::Full) << QStringList{};
        QTest::newRow("999 files, 3 records")
            << 3 << 996 << QList<int>{} << 0 << int(Room::Full) << QStringList{};
        QTest::newRow("files missing")
            << 5 << 3 << QList<int>{2, 5} << 0 << int(Room::FilesMissing) << QStringList{"2.png", "5.png"};
    }
    void roomIsCountedNow() {
        QFETCH(int, records);
        QFETCH(int, spareFiles);
        QFETCH(QList<int>, missing);
        QFETCH(int, adds);
        QFETCH(int, verdict);
        QFETCH(QStringList, missingFiles);
        QTemporaryDir dir;
        QVERIFY(makeLibrary(dir.path(), records, missing));
        const QString dataPath = dir.path() + "/data/";
        QVERIFY(makeSpareFiles(dataPath, spareFiles));
        PictureStore store;
        QVERIFY(store.open(dir.path() + "/data.edb", storePassword()));
        PictureLibrary library(store);
        library.load(dataPath, records - int(missing.size()) + spareFiles);
        QString error;
        for (int k = 1; k <= adds; ++k) {
            QCOMPARE(library.roomForOneMore().verdict, PictureLibrary::Room::Free);
            QCOMPARE(library.addPicture(m_sources.filePath("new.png"), "1", "新", false, &error),
                     records + k);
            QCOMPARE(library.fileCount(), records + spareFiles + k);
        }
        const PictureLibrary::Room room = library.roomForOneMore();
        QCOMPARE(int(room.verdict), verdict);
        QCOMPARE(room.missingFiles, missingFiles);
    }

    // Every write is stored and read back, and every edit announced; what the library says is
    // what the store holds.
    void writesAreStoredAndAnnounced() {
        QTemporaryDir dir;
        QVERIFY(makeLibrary(dir.path(), 2));
        PictureStore store;
        QVERIFY(store.open(dir.path() + "/data.edb", storePassword()));
        PictureLibrary library(store);
        library.load(dir.path() + "/data/", 2);
        QCOMPARE(library.RecordCount(), 2);
        QCOMPARE(library.PageCount(), 1);
        QCOMPARE(library.DescriptionColumn(), (QStringList{"描述1", "描述2"}));
        QSignalSpy changed(&library, &PictureLibrary::recordChanged);

        QString error;
        QCOMPARE(library.addPicture(m_sources.filePath("new.png"), "2", "新的", true, &error), 3);
        QCOMPARE(library.fileName(3), QStringLiteral("3.png"));
        QCOMPARE(library.SerialColumn(), (QStringList{"1", "2", "3"}));
        QVERIFY(library.favourite(3));

        QVERIFY(library.setDescription(1, "改过的", &error));
        QVERIFY(library.setCategory(2, "7", &error));
        QVERIFY(library.setFavourite(3, false, &error));
        QCOMPARE(changed.size(), 3);
        QCOMPARE(changed[1][0].toInt(), 2);
        QVERIFY(!library.setDescription(4, "没有这张", &error)); // no record 4
        QCOMPARE(changed.size(), 3);

        // A library loaded anew from the store finds the same.
        PictureLibrary again(store);
        again.load(dir.path() + "/data/", 3);
        for (int n = 1; n <= 3; ++n) {
            QCOMPARE(again.serial(n), library.serial(n));
            QCOMPARE(again.fileName(n), library.fileName(n));
            QCOMPARE(again.category(n), library.category(n));
            QCOMPARE(again.description(n), library.description(n));
            QCOMPARE(again.favourite(n), library.favourite(n));
        }
        QCOMPARE(again.description(1), QStringLiteral("改过的"));
        QCOMPARE(again.category(2), QStringLiteral("7"));
        QVERIFY(!again.favourite(3));
    }
};

QTEST_GUILESS_MAIN(TestPictureLibrary)
#include "TestPictureLibrary.moc"
