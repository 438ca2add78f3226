/*
 * Runs PictureStore on real encrypted files in a temporary folder: what it stores, which files it
 * refuses, how it reports faults and when it vouches for a file as sound. A test usually creates a
 * file, opens it with the same password, moves to a record and reads or writes there; a second
 * open shows what reached the disk. Where another program's part is needed, such as a lock, a
 * foreign trigger or a key of its own, SQLite is called directly on the same file. A fault stays
 * in the store until taken, and closing it as sound gives a stamp that a later open can be handed.
 */
#include "LibraryFixture.h"
#include "library/files/FileOps.h"
#include "library/files/LibraryLock.h"
#include "library/platform/FatalReport.h"
#include "library/settings/StoreCheckSetting.h"
#include "library/store/PictureStore.h"
#include "library/store/StoreKey.h"
#include "library/store/StoreOpening.h"

// SQLCipher's header declares sqlite3_key and sqlite3_key_v2 under this macro, so it must be
// defined before the include.
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

#include <unistd.h>

using Field = PictureStore::Field;
using Type = PictureStore::FieldType;

namespace {

const QString kPassword = QStringLiteral("Pio3Zf8Qgr1Gt2Dno");

// A file that cannot be opened gives the same empty array as an empty one, so a caller must know
// by other means that the file is there.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestPictureStore : public QObject {
    Q_OBJECT
  private:
    // The stores of all tests lie in this folder, which goes with its files when the test object
    // does.
    QTemporaryDir m_dir;
    int m_files = 0;
    // The counter goes up with every call, so no test meets another's file. Call it once and keep
    // the path: a second call names another file.
    QString newStorePath() { return m_dir.filePath(QStringLiteral("store%1.edb").arg(++m_files)); }

    // A store of 200 records and 20 thumbnails, left sound (its stamp then in `leftAs`), and then
    // damaged in `part`: "thumbnails", "records" or "long description" (the last record's).
    bool makeStoreDamagedIn(const QString& path, const QString& part, QString* leftAs) {
        if (!PictureStore::create(path, kPassword, PictureStore::pictureFields()))
            return false;
        // Gathers the outcome of every write. Once it is false, the && below skips the writes that
        // remain, and the function returns false at its end.
        bool written = true;
        {
            PictureStore store;
            written = store.open(path, kPassword);
            // Whichever is written last lies at the file's end, where it is damaged.
            const auto keepThumbnails = [&] {
                // Twenty values of 3000 bytes make about 60,000 bytes, far more than the distance
                // from the file's end at which the damage is done.
                for (int k = 0; k < 20; ++k)
                    written = written && store.keepForFile(PictureStore::FileValues::Thumbnails,
                                                           {QStringLiteral("%1.jpg").arg(k), "1:2:3:4@104",
                                                            QByteArray(3000, char('a' + k))});
            };
            const auto appendRecords = [&] {
                // The character takes three bytes in UTF-8: an ordinary description is 900 bytes,
                // the long one of record 200 is 60,000. The damage, some 10,000 bytes before the
                // end, then falls within that one description.
                for (int k = 0; k < 200; ++k)
                    written = written && store.appendRecord({QString::number(k + 1),
                                                             QStringLiteral("%1.jpg").arg(k + 1), "1",
                                                             QString(part == u"long description" && k == 199 ? 20000 : 300, u'描'),
                                                             false});
            };
            if (part == u"thumbnails") {
                appendRecords();
                keepThumbnails();
            } else {
                // For both kinds of record damage the thumbnails go in first, which leaves the
                // records at the end of the file.
                keepThumbnails();
                appendRecords();
            }
            *leftAs = store.closeSound();
        }
        // Read after the store has closed, so that the file is complete.
        QByteArray bytes = fileBytes(path);
        // A page among the last written, not the very last: that may be a page SQLite freed.
        bytes.replace(bytes.size() - 10 * 1024 - 600, 200, QByteArray(200, '\0'));
        // The whole file is written over in place at its old length: 200 bytes became 200 zeros.
        // As `leftAs` was taken before this write, it can serve as a stamp that no longer fits the
        // file.
        QFile f(path);
        return written && f.open(QIODevice::ReadWrite) && f.write(bytes) == bytes.size();
    }

  private slots:
    void emptyStoreReadsBlankAndAddsRecordOne() {
        const QString path = newStorePath();
        QVERIFY(PictureStore::create(path, kPassword, PictureStore::pictureFields()));
        PictureStore store;
        QVERIFY(store.open(path, kPassword));
        QCOMPARE(store.recordCount(), 0);
        // With no records the position goes to 1, whatever is asked for. Reads there give a blank
        // text or false.
        store.goTo(5);
        QCOMPARE(store.currentRecord(), 1);
        QCOMPARE(store.readText(2), QString());
        QCOMPARE(store.readLogical(5), false);
        // A write with no record to take it reports success and stores nothing: the record added
        // next still reads blank.
        QVERIFY(store.writeText(2, "ignored"));
        QVERIFY(store.addBlankRecord());
        QCOMPARE(store.recordCount(), 1);
        QCOMPARE(store.readText(2), QString());
    }

    // What is kept beside the records (thumbnails, fingerprints, picks): written whole, read back
    // after the store is opened again, encrypted with it, and forgotten with a record's file.
    void pickerTablesKeepThumbnailsAndPicksUntilTheFileIsForgotten() {
        const QString path = newStorePath();
        QVERIFY(PictureStore::create(path, kPassword, PictureStore::pictureFields()));
        // A text that is easy to search for in the raw file, to show that it is not there in the
        // clear.
        const QByteArray marker = QByteArray("THUMBNAIL-PIXELS-").repeated(4);
        {
            PictureStore store;
            QVERIFY(store.open(path, kPassword));
            QVERIFY(store.keptForFiles(PictureStore::FileValues::Thumbnails).isEmpty());
            QVERIFY(store.pickedFiles().isEmpty());
            QVERIFY(store.forgetFile("none.png")); // nothing kept yet
            // The same file is kept twice; the second value and stamp replace the first, which is
            // why two thumbnails and not three are found below.
            QVERIFY(store.keepForFile(PictureStore::FileValues::Thumbnails, {"a.png", "old", "stale"}));
            QVERIFY(store.keepForFile(PictureStore::FileValues::Thumbnails, {"a.png", "1:2:3:4@104", marker}));
            // An empty value is still an entry: it comes back with its name and stamp, not as if
            // nothing had been kept.
            QVERIFY(store.keepForFile(PictureStore::FileValues::Thumbnails, {QStringLiteral("图.png"), "5:6:7:8@104", QByteArray()}));
            QVERIFY(store.keepForFile(PictureStore::FileValues::Fingerprints, {"a.png", "1:2:3:4#1", "FINGERPRINT"}));
            // Five more picks than the store keeps, so the oldest must fall out.
            for (int k = 0; k < PictureStore::kPicksKept + 5; ++k)
                QVERIFY(store.notePicked(QStringLiteral("%1.png").arg(k)));
            QVERIFY(store.notePicked("b.png"));
            QVERIFY(store.notePicked("a.png"));
            // b.png is picked a second time after a.png: it moves to the front and is not listed
            // twice.
            QVERIFY(store.notePicked("b.png"));
        }
        // The first store is closed by now, so its writes are all in the file that is searched.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("THUMBNAIL-PIXELS"));

        PictureStore store;
        QVERIFY(store.open(path, kPassword));
        QList<PictureStore::KeptForFile> kept = store.keptForFiles(PictureStore::FileValues::Thumbnails);
        // Sorted by name, so that the test does not rest on the order in which the store gives its
        // entries; a.png comes before the Chinese name.
        std::sort(kept.begin(), kept.end(), [](const auto& x, const auto& y) { return x.fileName < y.fileName; });
        QCOMPARE(kept.size(), 2);
        QCOMPARE(kept[0].fileName, "a.png");
        QCOMPARE(kept[0].stamp, "1:2:3:4@104");
        QCOMPARE(kept[0].value, marker);
        QCOMPARE(kept[1].fileName, QStringLiteral("图.png"));
        QVERIFY(kept[1].value.isEmpty());
        const QList<PictureStore::KeptForFile> fingerprints = store.keptForFiles(PictureStore::FileValues::Fingerprints);
        QCOMPARE(fingerprints.size(), 1);
        QCOMPARE(fingerprints[0].value, "FINGERPRINT");
        const QStringList picked = store.pickedFiles();
        QCOMPARE(picked.size(), PictureStore::kPicksKept);
        // Newest first: b.png, picked last, then a.png, then the last of the numbered picks. The
        // loop ended at 104, the limit being 100.
        QCOMPARE(picked.mid(0, 3), (QStringList{"b.png", "a.png", "104.png"}));

        // Forgetting a file clears its thumbnail, its fingerprint and its pick together, and
        // leaves those of other files: 104.png moves up to second place.
        QVERIFY(store.forgetFile("a.png"));
        QCOMPARE(store.keptForFiles(PictureStore::FileValues::Thumbnails).size(), 1);
        QVERIFY(store.keptForFiles(PictureStore::FileValues::Fingerprints).isEmpty());
        QCOMPARE(store.pickedFiles().mid(0, 2), (QStringList{"b.png", "104.png"}));
    }

    void goToClampsAndFieldsKeepTheirValues() {
        const QString path = newStorePath();
        QVERIFY(PictureStore::create(path, kPassword, PictureStore::pictureFields()));
        {
            PictureStore store;
            QVERIFY(store.open(path, kPassword));
            for (int k = 1; k <= 3; ++k) {
                store.goToLast();
                QVERIFY(store.addBlankRecord());
                // Writes go to the current record, so the new one is made current first. Records
                // count from 1, and record k is the one just added.
                store.goTo(k);
                QVERIFY(store.writeText(1, QString::number(k)));
                QVERIFY(store.writeText(4, QStringLiteral("描述 %1").arg(k)));
                QVERIFY(store.writeLogical(5, k == 2));
            }
            // A whole record in one call: the values stand in the order of the fields, 1 to 5, the
            // last being a logical.
            QVERIFY(store.appendRecord({"4", "4.png", "2", QStringLiteral("整条记录"), true}));
        }
        PictureStore store; // a second open sees everything: writes are on disk
        QVERIFY(store.open(path, kPassword));
        QCOMPARE(store.recordCount(), 4);
        // Pairs of the record asked for and the one reached, with four records in the store: 0 and
        // -3 end at 1, 14 ends at 4.
        const QList<std::pair<int, int>> moves{{0, 1}, {-3, 1}, {2, 2}, {14, 4}};
        for (const auto& [target, reached] : moves) {
            store.goTo(target);
            QCOMPARE(store.currentRecord(), reached);
        }
        store.goTo(2);
        QCOMPARE(store.readText(4), QStringLiteral("描述 2"));
        QCOMPARE(store.readLogical(5), true);
        store.goToLast();
        QCOMPARE(store.readText(2), QStringLiteral("4.png"));
        QCOMPARE(store.readText(4), QStringLiteral("整条记录"));
    }

    void textEndsAtItsFirstZero() {
        const QString path = newStorePath();
        QVERIFY(PictureStore::create(path, kPassword, PictureStore::pictureFields()));
        PictureStore store;
        QVERIFY(store.open(path, kPassword));
        QVERIFY(store.addBlankRecord());
        // Five characters go in with a zero as the third; the text read back is the two before it.
        QVERIFY(store.writeText(4, QStringLiteral("ab") + QChar(0) + QStringLiteral("cd")));
        QCOMPARE(store.readText(4), QStringLiteral("ab"));
    }

    void storeInUseIsSaidSo() {
        const QString path = newStorePath();
        QVERIFY(PictureStore::create(path, kPassword, PictureStore::pictureFields()));
        // Another program in the middle of a write has the store to itself for that while.
        sqlite3* writer = nullptr;
        QVERIFY(sqlite3_open_v2(QFile::encodeName(path).constData(), &writer, SQLITE_OPEN_READWRITE,
                                nullptr) == SQLITE_OK);
        const QByteArray key = kPassword.toUtf8();
        // The key must be given before the connection first reads the file, or SQLCipher would
        // take the file for an unencrypted one.
        QVERIFY(sqlite3_key_v2(writer, "main", key.constData(), int(key.size())) == SQLITE_OK);
        // The lock lasts until the ROLLBACK below, so the open in between meets a busy file and
        // must fail with a message of its own, not as a wrong password.
        QVERIFY(sqlite3_exec(writer, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK);
        PictureStore second;
        QString error;
        QVERIFY(!second.open(path, kPassword, &error));
        // Only the fixed start of the message is compared; what follows the bracket is left open.
        QVERIFY2(error.startsWith(QStringLiteral("文件正被另一个程序使用（")), qPrintable(error));
        // The lock has to be gone before the second half of the test, which opens the same file
        // again.
        sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(writer);

        // Between its writes a store is open to others: a writer does not keep it to itself.
        PictureStore first;
        QVERIFY(first.open(path, kPassword));
        QVERIFY(first.addBlankRecord());
        PictureStore reader;
        QVERIFY(reader.open(path, kPassword, &error));
        // The reader sees the record although `first` is still open: the write was finished when
        // addBlankRecord returned.
        QCOMPARE(reader.recordCount(), 1);
    }

    void notOpenStoreCountsNothing() {
        PictureStore store;
        QCOMPARE(store.recordCount(), 0);
        // Moving about with no store open must do no harm; there is nothing to check but that it
        // returns.
        store.goTo(3);
        QVERIFY(!store.addBlankRecord());
        QString error;
        QVERIFY(!store.appendRecord({"1", "1.jpg", "1", "d", false}, &error));
    }

    // The store's key is derived here, not by SQLCipher: the derivation is PBKDF2-HMAC-SHA1's
    // (RFC 6070's vectors, one of two blocks, and a password longer than a SHA-1 block) ...
    void keyDerivationIsPbkdf2HmacSha1_data() {
        // The key is given in hex, and its length says how many bytes to derive: 40 digits ask for
        // 20 bytes, one SHA-1 block.
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<QByteArray>("salt");
        QTest::addColumn<int>("iterations");
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("one round") << QByteArray("password") << QByteArray("salt") << 1
                                   << QByteArray("0c60c80f961f0e71f3a9b524af6012062fe037a6");
        QTest::newRow("two rounds") << QByteArray("password") << QByteArray("salt") << 2
                                    << QByteArray("ea6c014dc72d6f8ccd1ed92ace1d41f0d8de8957");
        // 50 digits are 25 bytes, more than the 20 of one block, so a second block is derived and
        // cut after five bytes.
        QTest::newRow("two blocks") << QByteArray("passwordPASSWORDpassword")
                                    << QByteArray("saltSALTsaltSALTsaltSALTsaltSALTsalt") << 4096
                                    << QByteArray("3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038");
        // The lengths are given because a zero would otherwise end the text: 9 and 5 count the
        // zero bytes, which are part of password and salt.
        QTest::newRow("zero bytes") << QByteArray("pass\0word", 9) << QByteArray("sa\0lt", 5) << 4096
                                    << QByteArray("56fa6aa75548099dcc37d7f03425e0c3");
        QByteArray salt(16, Qt::Uninitialized);
        for (int i = 0; i < 16; ++i)
            salt[i] = char(i);
        // Two characters of three bytes, 30 times over, are 180 bytes. HMAC hashes a password
        // longer than SHA-1's block of 64 bytes before using it, a path the shorter ones do not
        // take. The 32 bytes asked for also need two blocks.
        QTest::newRow("long password") << QStringLiteral("密码").repeated(30).toUtf8() << salt << 1000
                                       << QByteArray("0ca2bba8cc212cf49ef0baacc4a5c4d9f018b1670a8d57245af41292e2477221");
    }
    void keyDerivationIsPbkdf2HmacSha1() {
        QFETCH(QByteArray, password);
        QFETCH(QByteArray, salt);
        QFETCH(int, iterations);
        QFETCH(QByteArray, key);
        const QByteArray expected = QByteArray::fromHex(key);
        // Both ways of running the rounds must give the same key, or a store would open or not
        // depending on the way taken.
        for (const StoreKey::Rounds rounds : {StoreKey::Rounds::Fastest, StoreKey::Rounds::Portable})
            QCOMPARE(StoreKey::pbkdf2HmacSha1(password, salt, iterations, int(expected.size()), rounds).toHex(), key);
    }

    // ... and the key derived from a store's password opens the store SQLCipher keyed itself, in
    // place of the password.
    void derivedKeyOpensAStoreKeyedByItsPassword() {
        const QString path = newStorePath();
        QVERIFY(PictureStore::create(path, kPassword, PictureStore::pictureFields()));
        {
            PictureStore store;
            QVERIFY(store.open(path, kPassword));
            QVERIFY(store.appendRecord({"1", "1.jpg", "1", QStringLiteral("海边的日落"), true}));
        }
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        // Closes the connection on every way out, as a failed check returns from the middle of the
        // test.
        const std::unique_ptr<sqlite3, int (*)(sqlite3*)> closer(db, sqlite3_close);
        // The connection has not been keyed yet: the derivation is asked for first, and its result
        // is then given as the key.
        const std::optional<QByteArray> key = StoreKey::rawKey(db, path, kPassword.toUtf8());
        QVERIFY2(key, "this SQLCipher's derivation is the one derived here");
        // SQLCipher takes a key in this form as it is, without deriving anything. Its 32 bytes are
        // 64 hex digits, and with x, two quotes that makes 67 characters.
        QVERIFY(key->startsWith("x'") && key->endsWith("'") && key->size() == 67);
        // This result does not yet prove the key, as keying reads nothing from the file. A wrong
        // key would show in the statement below, the first to read a page.
        QCOMPARE(sqlite3_key_v2(db, "main", key->constData(), int(key->size())), SQLITE_OK);
        sqlite3_stmt* raw = nullptr;
        QCOMPARE(sqlite3_prepare_v2(db, "SELECT f4 FROM records", -1, &raw, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_step(raw), SQLITE_ROW);
        QCOMPARE(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0))),
                 QStringLiteral("海边的日落"));
        // Must come before `closer` runs: sqlite3_close refuses a connection that still has a
        // statement.
        sqlite3_finalize(raw);
        // A file without its salt yet (a store being made) is keyed by SQLCipher from the password.
        const QString empty = m_dir.filePath(QStringLiteral("empty.edb"));
        QVERIFY(QFile(empty).open(QIODevice::WriteOnly));
        QVERIFY(!StoreKey::rawKey(db, empty, kPassword.toUtf8()));
    }

    void badFilesAreRefusedAndLeftAlone_data() {
        // `content` matters to the kind "file" alone, where it is the whole file; the other kinds
        // are made, or left unmade, in the test.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << QByteArray() << "missing";
        QTest::newRow("directory") << QByteArray() << "directory";
        QTest::newRow("empty file") << QByteArray() << "file";
        QTest::newRow("random bytes") << QByteArray(5000, '\x5A') << "file";
        QTest::newRow("wrong password") << QByteArray() << "wrong-password";
        QTest::newRow("truncated") << QByteArray() << "truncated";
        QTest::newRow("damaged first page") << QByteArray() << "damaged";
        QTest::newRow("plain sqlite") << QByteArray() << "plain";
        QTest::newRow("extra trigger") << QByteArray() << "trigger";
    }
    void badFilesAreRefusedAndLeftAlone() {
        QFETCH(QByteArray, content);
        QFETCH(QString, kind);
        const QString path = newStorePath();
        QString password = kPassword;
        if (kind == u"directory") {
            // The directory takes the very path at which the store is looked for.
            QVERIFY(QDir().mkdir(path));
        } else if (kind == u"file") {
            QFile f(path);
            // `f` closes at the end of this branch, which puts the content on the disk before it
            // is read into `bytes`.
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        } else if (kind == u"plain") {
            // An unencrypted SQLite database holding our very tables.
            sqlite3* db = nullptr;
            QCOMPARE(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
            QCOMPARE(
                sqlite3_exec(
                    db,
                    "CREATE TABLE fields(number INTEGER PRIMARY KEY, name TEXT NOT NULL, type TEXT NOT NULL);"
                    "CREATE TABLE records(number INTEGER PRIMARY KEY, f1 TEXT NOT NULL DEFAULT '');"
                    "INSERT INTO fields VALUES(1, 'serial', 'text');",
                    nullptr, nullptr, nullptr),
                SQLITE_OK);
            sqlite3_close(db);
        } else if (kind != u"missing") {
            // The kinds left are cut, damaged, changed or met with the wrong password further
            // down, and all start as a sound store of 200 records.
            QVERIFY(PictureStore::create(path, kPassword, PictureStore::pictureFields()));
            PictureStore store;
            QVERIFY(store.open(path, kPassword));
            for (int k = 0; k < 200; ++k)
                QVERIFY(
                    store.appendRecord({QString::number(k + 1), "x.jpg", "1", QString(300, u'描'), false}));
        }
        // What the file must still hold after the refused open. The branches below that change the
        // file bring `bytes` up to date with it.
        QByteArray bytes = fileBytes(path);
        if (kind == u"wrong-password")
            password = QStringLiteral("not the password");
        // Cutting keeps the first half of the file. The damage spares the first 100 bytes, and
        // with them the salt SQLCipher keeps in the first 16: the key derived is the right one,
        // and it is the page that fails.
        if (kind == u"truncated" || kind == u"damaged") {
            if (kind == u"truncated")
                bytes.truncate(bytes.size() / 2);
            else
                bytes.replace(100, 200, QByteArray(200, '\0'));
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        }
        if (kind == u"trigger") {
            // A store holding an object we did not make is not ours, whatever else it holds.
            sqlite3* db = nullptr;
            QCOMPARE(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
            const QByteArray key = kPassword.toUtf8();
            sqlite3_key(db, key.constData(), int(key.size()));
            // SQLite would run this trigger at the next record added and empty the table of
            // fields, without the program asking for it.
            QCOMPARE(sqlite3_exec(db,
                                  "CREATE TRIGGER t AFTER INSERT ON records BEGIN DELETE FROM fields; END",
                                  nullptr, nullptr, nullptr),
                     SQLITE_OK);
            sqlite3_close(db);
            // Making the trigger changed the file, so the bytes to compare with are read again.
            bytes = fileBytes(path);
        }
        PictureStore store;
        QString error;
        // Whatever is wrong, a refused open gives a reason, leaves the store closed and counts no
        // records.
        QVERIFY(!store.open(path, password, &error));
        QVERIFY2(!error.isEmpty(), "a reason for the user");
        QVERIFY(!store.isOpen());
        QCOMPARE(store.recordCount(), 0);
        // Both show as a first page that cannot be decrypted and verified, so the two cannot be
        // told apart and share one message.
        if (kind == u"wrong-password" || kind == u"damaged")
            QVERIFY2(error.startsWith(QStringLiteral("密码错误或文件已损坏（")), qPrintable(error));
        // Opening must not mend, convert or empty a file it refuses. A missing file and a
        // directory have no bytes to compare.
        if (kind != u"directory" && kind != u"missing")
            QCOMPARE(fileBytes(path), bytes);
    }

    // A store is read through whole when it opens, unless its file is as the program last left it
    // sound: then only what opening reads is checked (the layout and every record's page), and a
    // damaged page elsewhere is met when read, and keeps the store from being left as sound.
    void damageIsFoundUnlessTheFileIsAsLeft_data() {
        QTest::addColumn<QString>("damaged");
        QTest::addColumn<QString>("stamp");
        // Where the damage must be met: "at open" means that the open fails, the others that it
        // succeeds and the damage shows in that later read.
        QTest::addColumn<QString>("found");
        QTest::newRow("thumbnails, no stamp kept") << "thumbnails" << "none" << "at open";
        QTest::newRow("thumbnails, another stamp") << "thumbnails" << "stale" << "at open";
        // The stamp fits, so the file is not read whole and the open succeeds, though the
        // thumbnails are as damaged as in the two rows before.
        QTest::newRow("thumbnails, as left") << "thumbnails" << "as left" << "reading thumbnails";
        QTest::newRow("records, as left") << "records" << "as left" << "at open";
        // A description too long for its record's page continues on pages of its own.
        QTest::newRow("long description, as left") << "long description" << "as left" << "reading records";
    }
    void damageIsFoundUnlessTheFileIsAsLeft() {
        QFETCH(QString, damaged);
        QFETCH(QString, stamp);
        QFETCH(QString, found);
        const QString path = newStorePath();
        QString leftAs;
        QVERIFY(makeStoreDamagedIn(path, damaged, &leftAs));
        QVERIFY(!leftAs.isEmpty());
        const QByteArray bytes = fileBytes(path);
        // Damage that leaves the stamp as it was (the disk's own) is what "as left" stands for.
        const QString checkedStamp = stamp == u"as left" ? FileOps::stampOf(path)->text()
                                     : stamp == u"stale" ? leftAs
                                                         : QString();
        PictureStore store;
        QString error;
        // "as left" hands over the stamp of the file as it is now, damage included; "stale" the
        // one from before the damage; "none" gives no stamp. The open must succeed in just those
        // rows where the damage is to be met later.
        QVERIFY2(store.open(path, kPassword, &error, checkedStamp) == (found != u"at open"), qPrintable(error));
        if (found == u"at open") {
            QVERIFY2(!error.isEmpty(), "a reason for the user");
            QCOMPARE(fileBytes(path), bytes);
            return;
        }
        // Read for its effect, not its result: it goes through all descriptions and so meets the
        // damaged page of the long one.
        store.readTextColumn(4);
        const std::optional<PictureStore::Fault> fault = store.takeFault();
        // With damaged thumbnails the records read without fault, and the loss shows as fewer than
        // the 20 thumbnails kept.
        QCOMPARE(bool(fault), found == u"reading records");
        if (fault)
            QVERIFY2(fault->message.startsWith(QStringLiteral("图片数据库 data.edb 已损坏：")),
                     qPrintable(fault->message));
        else
            QVERIFY(store.keptForFiles(PictureStore::FileValues::Thumbnails).size() < 20);
        // No stamp in either case, so the next open reads the file whole. Taking the fault above
        // did not make the store count as sound again.
        QCOMPARE(store.closeSound(), QString());
    }

    // The start's opening takes the stamp the library's settings keep for its folder.
    void startOpensAStoreAsLeftWithoutReadingItWhole() {
        QTemporaryDir config, folder;
        const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
        // Puts the variable back on every way out, a failed check included, so that later tests do
        // not use the temporary settings folder.
        const auto restore = qScopeGuard([&configHome] { qputenv("XDG_CONFIG_HOME", configHome); });
        // Set before any setting is read or kept, so the stamps of this test go to the temporary
        // folder and not to the user's own settings.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        const QString path = QDir(folder.path()).filePath("data.edb");
        QString leftAs;
        QVERIFY(makeStoreDamagedIn(path, "thumbnails", &leftAs));
        // Each call starts afresh with its own lock and store, and gives both up at its end, as a
        // new run of the program would. `opening` refers to the other two and is declared last, so
        // it is destroyed first.
        const auto opensAtStart = [&folder] {
            LibraryLock lock;
            PictureStore store;
            StoreOpening opening(lock, store, folder.path());
            QString reason;
            return opening.finish(&reason);
        };
        // No stamp is kept for this folder yet: the file is read whole and its damage found.
        QVERIFY(!opensAtStart());
        // With the stamp of the damaged file kept, the same file opens; once the stamp is emptied
        // it is refused again. The setting alone decides, as the file does not change in between.
        QVERIFY(StoreCheckSetting::keepCheckedStamp(folder.path(), FileOps::stampOf(path)->text()));
        QVERIFY(opensAtStart());
        QVERIFY(StoreCheckSetting::keepCheckedStamp(folder.path(), QString()));
        QVERIFY(!opensAtStart());
    }

    // Only a store its readers found sound is left with its stamp.
    void closeSoundGivesTheStampOnlyOfASoundStore() {
        const QString path = newStorePath();
        QVERIFY(PictureStore::create(path, kPassword, PictureStore::pictureFields()));
        PictureStore store;
        QCOMPARE(store.closeSound(), QString()); // none open
        QVERIFY(store.open(path, kPassword));
        QVERIFY(store.appendRecord({"1", "1.jpg", "1", "海", true}));
        // The stamp is that of the file once closed, with the record just added; taken any earlier
        // it would not fit the file at the next open.
        QCOMPARE(store.closeSound(), FileOps::stampOf(path)->text());
        QVERIFY(store.open(path, kPassword));
        store.readText(9); // no such field
        // The fault is taken here and still counts below: a store that has met one gives no stamp
        // until it is opened again.
        QVERIFY(store.takeFault());
        QCOMPARE(store.closeSound(), QString());
    }

    // A store in a folder the user may not look into is said to be out of reach, not missing.
    void storeInAFolderNotReadableIsSaidSo() {
        // A folder of its own, since its permissions are taken away; in the shared one the other
        // tests would lose their stores.
        QTemporaryDir folder;
        const QString path = QDir(folder.path()).filePath("data.edb");
        QVERIFY(PictureStore::create(path, kPassword, PictureStore::pictureFields()));
        QVERIFY(QFile::setPermissions(folder.path(), QFile::Permissions()));
        // Root reads every folder: the open is tried as another user.
        if (::geteuid() == 0)
            QCOMPARE(::seteuid(65534), 0);
        PictureStore store;
        QString error;
        // Kept in a variable and checked at the end: a check that failed here would return before
        // the user and the folder's permissions are put back.
        const bool opened = store.open(path, kPassword, &error);
        // The real user is still root after the change of the effective one, which tells that
        // there is something to undo.
        if (::getuid() == 0)
            QCOMPARE(::seteuid(0), 0);
        // Must come before the checks, or the temporary folder could not be removed afterwards.
        QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(!opened);
        QVERIFY2(error.startsWith(QStringLiteral("没有权限读取这个文件或它所在的文件夹（")), qPrintable(error));
    }

    // Readers and writers that meet no store, no such field or a field of another type change
    // nothing, give "" or false, and keep the fault for the fatal report.
    void faults_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        // The error code of the report; 0 stands for a fault that has none.
        QTest::addColumn<int>("code");
        QTest::newRow("read without store") << "no-store"
                                            << "未指定当前数据库或者指定数据库未打开" << 0;
        QTest::newRow("write without store") << "write-no-store"
                                             << "未指定当前数据库或者指定数据库未打开" << 0;
        QTest::newRow("missing field") << "missing-field"
                                       << "指定字段不存在" << 0;
        QTest::newRow("type mismatch") << "type-mismatch"
                                       << "数据或数组类型不匹配" << 5;
        QTest::newRow("column of another type") << "column-mismatch"
                                                << "数据或数组类型不匹配" << 5;
    }
    void faults() {
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(int, code);
        const QString path = newStorePath();
        // The store has a single field, number 1, a logical. Reading it as text is thus a type
        // mismatch, and field 4 does not exist.
        QVERIFY(PictureStore::create(path, kPassword, {{1, "serial", Type::Logical}}));
        PictureStore store;
        // The two cases without a store leave it closed and use the same calls on it.
        if (name != u"no-store" && name != u"write-no-store") {
            QVERIFY(store.open(path, kPassword));
            QVERIFY(store.appendRecord({true}));
        }
        QString error;
        // One call, two faults: with no store open it is the missing store, with one open it is
        // the field's type.
        if (name == u"no-store" || name == u"type-mismatch")
            QCOMPARE(store.readText(1), QString());
        else if (name == u"missing-field")
            QCOMPARE(store.readLogical(4), false);
        else if (name == u"column-mismatch")
            QCOMPARE(store.readTextColumn(1), QStringList());
        else
            QVERIFY(!store.writeLogical(5, true, &error));
        // Readers give back a plain blank or false, so this is how a caller tells a fault from an
        // empty value.
        const std::optional<PictureStore::Fault> fault = store.takeFault();
        QVERIFY(fault);
        QCOMPARE(fault->message, message);
        QCOMPARE(fault->code, code);
        if (name == u"write-no-store")
            QCOMPARE(error, message);
        QVERIFY(!store.takeFault()); // taken
        // The report has a line for the code when there is one; 5 can stand in the expected text
        // because it is the one code other than 0 in the rows. Lines end in \r\n, the last one
        // too.
        QCOMPARE(FatalReport::reportText(fault->message, fault->code),
                 code ? "运行时出错!\r\n\r\n错误代码：5\r\n\r\n错误信息：" + message + "\r\n"
                      : "运行时出错!\r\n\r\n错误信息：" + message + "\r\n");
    }
};

// Nothing here draws or shows a window, so an application without GUI is enough.
QTEST_GUILESS_MAIN(TestPictureStore)

#include "TestPictureStore.moc"
