/*
 * Runs the file helpers on real files, links, pipes and folders in temporary folders, and checks
 * what they return as well as the Chinese text they leave in an error string. A slot whose name
 * ends in _data fills a table, and Qt Test calls its namesake once per row, which fetches the
 * columns by name. Errors open with the user's words and the system's text follows, so they are
 * mostly compared by their start. The last tests follow the same wording through filing a picture
 * into a store and through SQLite result codes.
 */
#include "LibraryFixture.h"
#include "library/files/FileOps.h"
#include "library/filing/PictureFiling.h"
#include "library/store/PictureStore.h"
#include "library/store/StorePassword.h"
#include "library/text/ErrorWording.h"

#include <QtTest>

#include <sqlite3.h>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>

// Reading only what can be read safely, and failures told in the user's words first, the
// system's text after them.
class TestFileOps : public QObject {
    Q_OBJECT
  private slots:
    // An empty reason marks a row that must be read in full; any other text is how the error has
    // to begin.
    void onlyRegularFilesOfBoundedSizeAreRead_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("regular file") << "regular"
                                      << "";
        QTest::newRow("link to a regular file") << "link"
                                                << "";
        // The device behind the link never reaches its end, so a reader that followed the link and
        // read until the end would not return.
        QTest::newRow("link to an endless device") << "device"
                                                   << "这不是一个普通文件";
        // Opening a pipe for reading normally blocks until someone opens it for writing, so a
        // plain open would hang here.
        QTest::newRow("pipe with no writer") << "pipe"
                                             << "这不是一个普通文件";
        QTest::newRow("folder") << "folder"
                                << "这是一个文件夹，不是文件";
        QTest::newRow("larger than the limit") << "huge"
                                               << "文件太大";
        // No branch below handles this kind, so nothing is ever made at the path.
        QTest::newRow("missing") << "missing"
                                 << "文件不存在";
    }
    void onlyRegularFilesOfBoundedSizeAreRead() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath("001.jpg");
        // The bytes are first written under another name, then moved or linked to the path being
        // read, so that one file serves several rows.
        QFile plain(dir.filePath("plain"));
        QVERIFY(plain.open(QIODevice::WriteOnly) && plain.write("bytes") == 5);
        // Closing flushes the five bytes; without it a reader of the same file could find it still
        // empty.
        plain.close();
        if (kind == u"regular")
            QVERIFY(plain.rename(path));
        else if (kind == u"link")
            QVERIFY(QFile::link(plain.fileName(), path));
        else if (kind == u"device")
            QVERIFY(QFile::link("/dev/zero", path));
        else if (kind == u"pipe")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == u"folder")
            QVERIFY(QDir(dir.path()).mkdir("001.jpg"));
        else if (kind == u"huge")
            QVERIFY(plain.rename(path) &&
                    QFile(path).resize(FileOps::kReadLimit + 1)); // sparse: no disk used

        QString error;
        const QByteArray bytes = FileOps::readWholeFile(path, &error);
        if (reason.isEmpty()) {
            QCOMPARE(bytes, QByteArray("bytes"));
            QCOMPARE(error, QString());
        } else {
            // A refused file must give no bytes at all, not the part read before the refusal.
            QVERIFY(bytes.isEmpty());
            QVERIFY2(error.startsWith(reason), qPrintable(error));
        }
    }

    // A picture rewritten in place with its size and modification time set back has another stamp.
    void stampTellsARewriteWithTimesKept() {
        QTemporaryDir dir;
        const QString path = dir.filePath("1.png");
        // ReadWrite opens the existing file without truncating or replacing it, so the second call
        // overwrites the same four bytes in place and the size stays 4.
        const auto write = [&](const QByteArray& bytes) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QCOMPARE(file.write(bytes), bytes.size());
        };
        write("AAAA");
        // Taken before the rewrite, since these are the times that get put back afterwards.
        struct stat before {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);
        const std::optional<FileOps::FileStamp> first = FileOps::stampOf(path);
        QVERIFY(first);
        QTest::qWait(20); // a later change time, on any file system's clock
        write("BBBB");
        const timespec times[2] = {before.st_atim, before.st_mtim};
        // Setting the access and modification times makes the system move the change time to now,
        // and no call here can set that one back.
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
        const std::optional<FileOps::FileStamp> second = FileOps::stampOf(path);
        QVERIFY(second);
        // Size and modification time must match first; only then does the last check prove that
        // the stamp holds something more than these two.
        QCOMPARE(second->size, first->size);
        QCOMPARE(second->modifiedNs, first->modifiedNs);
        QVERIFY(!(*second == *first));
    }

    // Every entry but folders and links to folders, as QDir lists files, hidden and system ones
    // (FIFOs, broken links) included; and the hidden ones alone.
    void filesAreListedWithoutFolders() {
        QTemporaryDir dir;
        // Each temporary QFile creates an empty file on opening and closes it as it goes out of
        // scope.
        for (const char* name : {"1.jpg", ".adding-2.jpg", ".removing-3.png", ".名字.gif", "图片.png"})
            QVERIFY(QFile(dir.filePath(name)).open(QIODevice::WriteOnly));
        QVERIFY(QDir(dir.path()).mkdir(".folder"));
        QVERIFY(QDir(dir.path()).mkdir("folder"));
        QVERIFY(QFile::link(dir.filePath("1.jpg"), dir.filePath(".link.jpg")));
        QVERIFY(QFile::link(dir.filePath("folder"), dir.filePath("folder-link")));
        // The target is never created, which leaves a broken link that still has to be listed.
        QVERIFY(QFile::link(dir.filePath("gone.jpg"), dir.filePath("broken.jpg")));
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("fifo")).constData(), 0600), 0);
        const auto sorted = [](QStringList names) {
            names.sort();
            return names;
        };
        const QStringList files = sorted(FileOps::listFiles(dir.path()));
        QCOMPARE(files, sorted(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System)));
        // The names are also spelled out, so the test does not rest on QDir alone: both folders
        // and the link to one are absent, the pipe and the broken link are present.
        QCOMPARE(files, (QStringList{".adding-2.jpg", ".link.jpg", ".removing-3.png", ".名字.gif", "1.jpg",
                                     "broken.jpg", "fifo", "图片.png"}));
        QCOMPARE(sorted(FileOps::listHiddenFiles(dir.path())),
                 (QStringList{".adding-2.jpg", ".link.jpg", ".removing-3.png", ".名字.gif"}));
        // A folder that does not exist gives an empty list, the same answer as an empty folder.
        QCOMPARE(FileOps::listFiles(dir.filePath("missing")), QStringList());
        QCOMPARE(FileOps::listHiddenFiles(dir.filePath("missing")), QStringList());
    }

    // The expected words end with the opening bracket, so the whole phrase is checked up to the
    // point where the system's text begins.
    void realFailuresAreWordedForTheUser_data() {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("words");
        QTest::newRow("source gone") << "source gone"
                                     << "文件不存在（";
        QTest::newRow("no such folder") << "no such folder"
                                        << "文件不存在（";
        // The target is /dev/full, where every write fails as on a full disk.
        QTest::newRow("disk full") << "disk full"
                                   << "磁盘已满（";
        QTest::newRow("category file into a missing folder") << "atomic write"
                                                             << "文件不存在（";
        QTest::newRow("source is a folder") << "source is a folder"
                                            << "这是一个文件夹，不是文件（";
    }
    void realFailuresAreWordedForTheUser() {
        QFETCH(QString, failure);
        QFETCH(QString, words);
        QTemporaryDir dir;
        const QString picture = dir.filePath("a.png");
        // The source has to be a real file, so that in the rows with a bad target the failure can
        // only come from the target.
        QVERIFY(LibraryFixture::writePicture(picture));
        QString error;
        // Starts as true, so the check after the calls passes only if one of them reported
        // failure.
        bool done = true;
        if (failure == u"source gone")
            done = FileOps::copyFile(dir.filePath("gone.png"), dir.filePath("b.png"), &error);
        else if (failure == u"no such folder")
            done = FileOps::copyFile(picture, dir.filePath("none/b.png"), &error);
        else if (failure == u"disk full")
            done = FileOps::copyFile(picture, "/dev/full", &error);
        else if (failure == u"atomic write")
            done = FileOps::writeFileAtomically(dir.filePath("none/配置.ini"), "x", &error);
        else
            done = FileOps::copyFile(dir.path(), dir.filePath("b.png"), &error);
        QVERIFY(!done);
        QVERIFY2(error.startsWith(words), qPrintable(error));
        QVERIFY2(error.endsWith(u'）'), qPrintable(error));
    }

    void addingAMissingPictureSaysSo() {
        LibraryFixture fixture({.records = 1});
        PictureStore store;
        QVERIFY(store.open(fixture.storePath(), storePassword()));
        QString error;
        // 0 is the result for a picture that was not added; the reason is left in error.
        QCOMPARE(PictureFiling::addPicture(store, fixture.dataPath(), fixture.file("gone.png"), "1", "d",
                                           false, &error),
                 0);
        // The step that failed is named first, then the reason in the same words as a plain failed
        // copy.
        QVERIFY2(error.startsWith(QStringLiteral("复制图片文件失败：文件不存在（")), qPrintable(error));
    }

    void storeFailures_data() {
        QTest::addColumn<int>("resultCode");
        QTest::addColumn<int>("systemError");
        QTest::addColumn<QString>("expected");
        QTest::newRow("locked") << SQLITE_BUSY << 0 << "文件正被另一个程序使用";
        QTest::newRow("disk full on write") << SQLITE_FULL << 0 << "磁盘已满";
        // A general write error becomes a full disk only through the system error beside it; the
        // same goes for the row that cannot open for lack of permission.
        QTest::newRow("write error of a full disk") << SQLITE_IOERR_WRITE << ENOSPC << "磁盘已满";
        QTest::newRow("read-only folder") << SQLITE_READONLY << 0 << "文件或其所在的文件夹是只读的";
        QTest::newRow("cannot open, no permission") << SQLITE_CANTOPEN << EACCES << "没有权限";
        QTest::newRow("damaged") << SQLITE_CORRUPT << 0 << "文件已损坏";
    }
    void storeFailures() {
        QFETCH(int, resultCode);
        QFETCH(int, systemError);
        QFETCH(QString, expected);
        // The user's words; the system's own text is marked, for a message box to show apart.
        QString reason = ErrorWording::forStoreError(resultCode, systemError, "database is locked");
        QCOMPARE(reason, expected + QStringLiteral("（系统信息：database is locked）"));
        // takeDetails() returns the system's text and cuts the bracketed part out of the string it
        // is given, so the full text has to be compared before this call and the bare words after
        // it.
        QCOMPARE(ErrorWording::takeDetails(reason), QStringLiteral("database is locked"));
        QCOMPARE(reason, expected);
    }
};

QTEST_MAIN(TestFileOps)
#include "TestFileOps.moc"
