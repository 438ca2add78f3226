/*
 * Checks the wording of failures from two sides: real file operations made to fail in a temporary
 * folder, and store result codes passed straight to ErrorWording. The expected shape is the user's
 * words followed by the system's text in full-width brackets.
 */
#include "ErrorWording.h"
#include "FileOps.h"
#include "LibraryFixture.h"
#include "PictureFiling.h"
#include "PictureStore.h"
#include "StorePassword.h"

#include <QtTest>

#include <sqlite3.h>

#include <cerrno>

// Failures a user can meet are told in the user's words first, the system's text after them.
class TestErrorWording : public QObject {
    Q_OBJECT
  private slots:
    void realFailuresAreWordedForTheUser_data() {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("words");
        QTest::newRow("source gone") << "source gone" << "文件不存在（";
        QTest::newRow("no such folder") << "no such folder" << "文件不存在（";
        // The copy goes to /dev/full, where Linux refuses every write with ENOSPC, so no disk has
        // to be filled.
        QTest::newRow("disk full") << "disk full" << "磁盘已满（";
        QTest::newRow("category file into a missing folder") << "atomic write" << "文件不存在（";
        QTest::newRow("source is a folder") << "source is a folder" << "这是一个文件夹，不是文件（";
    }
    void realFailuresAreWordedForTheUser() {
        QFETCH(QString, failure);
        QFETCH(QString, words);
        QTemporaryDir dir;
        const QString picture = dir.filePath("a.png");
        QVERIFY(LibraryFixture::writePicture(picture));
        QString error;
        // Starts as true, so the test passes only if the chosen operation itself reports failure.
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
        // The expected words include the opening bracket. The system's text after it is not
        // compared, since it can differ between systems; only the closing bracket is checked.
        QVERIFY2(error.startsWith(words), qPrintable(error));
        QVERIFY2(error.endsWith(u'）'), qPrintable(error));
    }

    void addingAMissingPictureSaysSo() {
        LibraryFixture fixture({.records = 1});
        PictureStore store;
        QVERIFY(store.open(fixture.storePath(), storePassword()));
        QString error;
        // 0 is returned in place of a record number when nothing was added. The message names the
        // failed step first and then the cause.
        QCOMPARE(PictureFiling::addPicture(store, fixture.dataPath(), fixture.file("gone.png"), "1", "d", false, &error),
                 0);
        QVERIFY2(error.startsWith(QStringLiteral("复制图片文件失败：文件不存在（")), qPrintable(error));
    }

    void storeFailures_data() {
        QTest::addColumn<int>("resultCode");
        QTest::addColumn<int>("systemError");
        QTest::addColumn<QString>("expected");
        // The system's text is the same in every row although it fits only this one, so the
        // wording has to come from the two codes.
        QTest::newRow("locked") << SQLITE_BUSY << 0 << "文件正被另一个程序使用（database is locked）";
        QTest::newRow("disk full on write") << SQLITE_FULL << 0 << "磁盘已满（database is locked）";
        // The result code only says that a write failed; ENOSPC beside it is what makes this a
        // full disk. EACCES does the same for the file that cannot be opened.
        QTest::newRow("write error of a full disk") << SQLITE_IOERR_WRITE << ENOSPC << "磁盘已满（database is locked）";
        QTest::newRow("read-only folder") << SQLITE_READONLY << 0
                                          << "文件或其所在的文件夹是只读的（database is locked）";
        QTest::newRow("cannot open, no permission") << SQLITE_CANTOPEN << EACCES << "没有权限（database is locked）";
        QTest::newRow("damaged") << SQLITE_CORRUPT << 0 << "文件已损坏（database is locked）";
    }
    void storeFailures() {
        QFETCH(int, resultCode);
        QFETCH(int, systemError);
        QFETCH(QString, expected);
        QCOMPARE(ErrorWording::forStoreError(resultCode, systemError, "database is locked"), expected);
    }
};

QTEST_MAIN(TestErrorWording)
#include "TestErrorWording.moc"
