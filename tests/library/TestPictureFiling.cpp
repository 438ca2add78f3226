#include "LibraryFixture.h"
#include "PictureFiling.h"
#include "PictureStore.h"
#include "StorePassword.h"

#include <QtTest>

namespace {

QStringList filesOf(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    return names;
}

} // namespace

// The states an add can be cut short in, and what the next start-up makes of them.
class TestPictureFiling : public QObject {
    Q_OBJECT
private slots:
    void addStoresFileAndRecord()
    {
        LibraryFixture fixture({.records = 1, .defaultPicture = false});
        PictureStore store;
        QVERIFY(store.open(fixture.storePath(), storePassword()));
        const QString source = fixture.file("Photo.PNG");
        QVERIFY(LibraryFixture::writePicture(source));
        QString error;
        QCOMPARE(PictureFiling::addPicture(store, fixture.dataPath(), source, "2", "d", true, &error), 2);
        QCOMPARE(error, QString());
        QCOMPARE(filesOf(fixture.dataPath()), (QStringList{"1.png", "2.PNG"}));

        QCOMPARE(PictureFiling::addPicture(store, fixture.dataPath(), fixture.file("gone.png"), "2", "d", true, &error),
                 0);
        QVERIFY(!error.isEmpty());
        QCOMPARE(store.recordCount(), 2);
        QCOMPARE(filesOf(fixture.dataPath()), (QStringList{"1.png", "2.PNG"}));
    }

    void startUpSettlesInterruptedAdds()
    {
        LibraryFixture fixture({.records = 2, .defaultPicture = false});
        const QString data = fixture.dataPath();
        // Cut short before its record: only the copy of record 3 exists.
        QVERIFY(LibraryFixture::writePicture(data + ".adding-3.png"));
        // And one cut short after its record: record 3 names "3.jpg", whose copy was not moved yet.
        QVERIFY(LibraryFixture::writePicture(data + ".adding-3.jpg"));
        {
            PictureStore store;
            QVERIFY(store.open(fixture.storePath(), storePassword()));
            QVERIFY(store.appendRecord({"3", "3.jpg", "1", "d", false}));
        }
        QStringList files;
        for (const QString& name : filesOf(data))
            files.append(data + name);

        PictureStore closed;
        PictureFiling::finishInterruptedAdds(closed, data, files);
        QCOMPARE(files.size(), 4); // without the store nothing can be told

        PictureStore store;
        QVERIFY(store.open(fixture.storePath(), storePassword()));
        PictureFiling::finishInterruptedAdds(store, data, files);
        QCOMPARE(filesOf(data), (QStringList{"1.png", "2.png", "3.jpg"}));
        files.sort();
        QCOMPARE(files, (QStringList{data + "1.png", data + "2.png", data + "3.jpg"}));
    }
};

QTEST_GUILESS_MAIN(TestPictureFiling)
#include "TestPictureFiling.moc"
