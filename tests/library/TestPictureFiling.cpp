#include "LibraryFixture.h"
#include "library/files/Trash.h"
#include "library/filing/PictureFiling.h"
#include "library/store/PictureStore.h"
#include "library/store/StorePassword.h"

#include <QtTest>

#include <unistd.h>

namespace {

QStringList filesOf(const QString& folder) {
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    return names;
}

} // namespace

// The states an add can be cut short in, and what the next start-up makes of them.
class TestPictureFiling : public QObject {
    Q_OBJECT
  private slots:
    void addStoresFileAndRecord() {
        LibraryFixture fixture({.records = 1, .defaultPicture = false});
        PictureStore store;
        QVERIFY(store.open(fixture.storePath(), storePassword()));
        const QString source = fixture.file("Photo.PNG");
        QVERIFY(LibraryFixture::writePicture(source));
        QString error;
        QCOMPARE(PictureFiling::addPicture(store, fixture.dataPath(), source, "2", "d", true, &error), 2);
        QCOMPARE(error, QString());
        QCOMPARE(filesOf(fixture.dataPath()), (QStringList{"1.png", "2.PNG"}));

        QCOMPARE(PictureFiling::addPicture(store, fixture.dataPath(), fixture.file("gone.png"), "2", "d",
                                           true, &error),
                 0);
        QVERIFY(!error.isEmpty());
        QCOMPARE(store.recordCount(), 2);
        QCOMPARE(filesOf(fixture.dataPath()), (QStringList{"1.png", "2.PNG"}));
    }

    void startUpSettlesInterruptedAdds() {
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
        PictureFiling::finishInterruptedChanges(closed, data, files);
        QCOMPARE(files.size(), 4); // without the store nothing can be told

        PictureStore store;
        QVERIFY(store.open(fixture.storePath(), storePassword()));
        PictureFiling::finishInterruptedChanges(store, data, files);
        QCOMPARE(filesOf(data), (QStringList{"1.png", "2.png", "3.jpg"}));
        files.sort();
        QCOMPARE(files, (QStringList{data + "1.png", data + "2.png", data + "3.jpg"}));
    }

    void removeRenumbersAndKeepsNames_data() {
        QTest::addColumn<int>("record");
        QTest::addColumn<QStringList>("serials");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("first") << 1 << QStringList{"1", "2", "3"} << QStringList{"2.png", "3.png", "4.png"};
        QTest::newRow("middle") << 2 << QStringList{"1", "2", "3"} << QStringList{"1.png", "3.png", "4.png"};
        QTest::newRow("last") << 4 << QStringList{"1", "2", "3"} << QStringList{"1.png", "2.png", "3.png"};
    }
    void removeRenumbersAndKeepsNames() {
        QFETCH(int, record);
        QFETCH(QStringList, serials);
        QFETCH(QStringList, names);
        LibraryFixture fixture({.records = 4, .defaultPicture = false});
        PictureStore store;
        QVERIFY(store.open(fixture.storePath(), storePassword()));
        store.goTo(record);
        const QString description = store.readText(4);
        QString error;
        QVERIFY(PictureFiling::removePicture(store, fixture.dataPath(), record, &error));
        QCOMPARE(error, QString());
        QCOMPARE(store.readTextColumn(1), serials);
        QCOMPARE(store.readTextColumn(2), names);
        QVERIFY(!store.readTextColumn(4).contains(description));
        QCOMPARE(filesOf(fixture.dataPath()), names);

        // The next add is record 4, whose plain name a moved-down record may hold: it gets its own.
        const QString source = fixture.file("new.png");
        QVERIFY(LibraryFixture::writePicture(source, 3, 3));
        QCOMPARE(PictureFiling::addPicture(store, fixture.dataPath(), source, "1", "new", false, &error), 4);
        store.goTo(4);
        const QString added = store.readText(2);
        QCOMPARE(added, record == 4 ? QString("4.png") : QString("4-2.png"));
        QCOMPARE(QImage(fixture.dataPath() + added).size(), QSize(3, 3));
        QCOMPARE(QImage(fixture.dataPath() + "4.png").size(), record == 4 ? QSize(3, 3) : QSize(8, 6));

        QVERIFY(!PictureFiling::removePicture(store, fixture.dataPath(), 5, &error));
        QVERIFY(error.contains("5"));
    }

    void startUpSettlesInterruptedRemovals() {
        LibraryFixture fixture({.records = 3, .defaultPicture = false});
        const QString data = fixture.dataPath();
        // Stopped before the transaction: record 2 still names its file, which was set aside.
        QVERIFY(QFile::rename(data + "2.png", data + ".removing-2.png"));
        // Stopped after it: no record names 9.png any more.
        QVERIFY(LibraryFixture::writePicture(data + ".removing-9.png"));
        PictureStore store;
        QVERIFY(store.open(fixture.storePath(), storePassword()));
        QStringList files;
        const auto settled = PictureFiling::finishInterruptedChanges(store, data, files);
        QCOMPARE(settled.size(), 2);
        QCOMPARE(filesOf(data), (QStringList{"1.png", "2.png", "3.png"}));
        // The picture of the record that went is in the trash, to be restored to its place.
        const QString trashed = trashedAs(data + "9.png");
        QVERIFY2(!trashed.isEmpty(), "9.png is not in the trash");
        QCOMPARE(QImage(trashed).size(), QSize(8, 6));
    }

    // Removed from the window, a picture goes to the trash, which knows where it came from; a
    // second one of the same name is kept beside the first.
    void removedPicturesGoToTheTrash() {
        LibraryFixture fixture({.records = 4, .defaultPicture = false});
        QVERIFY(LibraryFixture::writePicture(fixture.dataPath() + "2.png", 5, 7));
        PictureStore store;
        QVERIFY(store.open(fixture.storePath(), storePassword()));
        QString error;
        QVERIFY(PictureFiling::removePicture(store, fixture.dataPath(), 2, &error,
                                             PictureFiling::Disposal::Trash));
        QCOMPARE(error, QString());
        QCOMPARE(filesOf(fixture.dataPath()), (QStringList{"1.png", "3.png", "4.png"}));
        const QString first = trashedAs(fixture.dataPath() + "2.png");
        QCOMPARE(QImage(first).size(), QSize(5, 7));

        QVERIFY(LibraryFixture::writePicture(fixture.dataPath() + "2.png", 6, 6));
        QCOMPARE(Trash::moveToTrash(fixture.dataPath() + "2.png", fixture.dataPath() + "2.png"), true);
        QVERIFY(!QFile::exists(fixture.dataPath() + "2.png"));
        QVERIFY(QFile::exists(first));
        QCOMPARE(QImage(first).size(), QSize(5, 7));
    }

    // A trash folder that is a link, or another user's, takes no picture: the file stays where it was
    // and nothing lands where the link points.
    void untrustedTrashTakesNothing_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("files/ a link") << "link";
        QTest::newRow("the trash another user's") << "foreign";
    }
    void untrustedTrashTakesNothing() {
        QFETCH(QString, kind);
        if (kind == u"foreign" && ::getuid() != 0)
            QSKIP("only root can make a folder of another user's");
        QTemporaryDir dataHome, elsewhere, pictures;
        const QByteArray savedHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
        const QString trash = dataHome.filePath("Trash");
        QVERIFY(QDir().mkpath(trash + "/info"));
        if (kind == u"link") {
            QVERIFY(QFile::link(elsewhere.path(), trash + "/files"));
        } else {
            QVERIFY(QDir().mkpath(trash + "/files"));
            for (const QString& folder : {trash, trash + "/files", trash + "/info"})
                QCOMPARE(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
        }
        const QString picture = pictures.filePath("2.png");
        QVERIFY(LibraryFixture::writePicture(picture));
        QString error;
        const bool moved = Trash::moveToTrash(picture, picture, &error);
        qputenv("XDG_DATA_HOME", savedHome);
        QVERIFY(!moved);
        QVERIFY2(error.contains(QStringLiteral("不是你自己的文件夹")), qPrintable(error));
        QVERIFY(QFile::exists(picture));
        QVERIFY(QDir(elsewhere.path()).isEmpty());
    }

    // A move into the trash cut short after its record was written (the record comes first) is
    // finished by the next move of the same file: no record is left without its file.
    void unfinishedTrashMoveIsFinished() {
        LibraryFixture fixture({.records = 1, .defaultPicture = false});
        const QString original = fixture.dataPath() + "7.png";
        QVERIFY(LibraryFixture::writePicture(original, 3, 4));
        const QString trash = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash/");
        QVERIFY(QDir().mkpath(trash + "info") && QDir().mkpath(trash + "files"));
        // The name a first move of 7.png would take, taken by another file's record.
        QString name = QStringLiteral("7.png");
        for (int n = 2; QFile::exists(trash + "info/" + name + ".trashinfo"); ++n)
            name = QStringLiteral("7.%1.png").arg(n);
        QFile orphan(trash + "info/" + name + ".trashinfo");
        QVERIFY(orphan.open(QIODevice::WriteOnly));
        orphan.write("[Trash Info]\nPath=" + QUrl::toPercentEncoding(original, "/") +
                     "\nDeletionDate=2026-12-13T10:00:00\n");
        orphan.close();

        QVERIFY(Trash::moveToTrash(original, original));
        QCOMPARE(trashedAs(original), trash + "files/" + name);
        QCOMPARE(QImage(trash + "files/" + name).size(), QSize(3, 4));
        const QByteArray wanted = "\nPath=" + QUrl::toPercentEncoding(original, "/") + "\n";
        int records = 0;
        for (const QFileInfo& info : QDir(trash + "info").entryInfoList({"*.trashinfo"}, QDir::Files)) {
            QFile file(info.filePath());
            records += file.open(QIODevice::ReadOnly) && file.readAll().contains(wanted);
        }
        QCOMPARE(records, 1);
    }

  private:
    // The file in the trash that a restore would put back at `originalPath`, the latest if several.
    static QString trashedAs(const QString& originalPath) {
        const QString trash = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash/");
        const QByteArray wanted = "\nPath=" + QUrl::toPercentEncoding(originalPath, "/") + "\n";
        QString found;
        QDateTime latest;
        for (const QFileInfo& info : QDir(trash + "info").entryInfoList({"*.trashinfo"}, QDir::Files)) {
            QFile file(info.filePath());
            if (!file.open(QIODevice::ReadOnly) || !file.readAll().contains(wanted) ||
                (latest.isValid() && info.lastModified() < latest))
                continue;
            latest = info.lastModified();
            found = trash + "files/" + info.completeBaseName();
        }
        return found;
    }
};

QTEST_GUILESS_MAIN(TestPictureFiling)
#include "TestPictureFiling.moc"
