/*
 * Runs the store tool as a child process, as a shell would, and judges it by its exit code, its
 * two outputs and the files it leaves behind. The helpers start the tool and take snapshots of
 * records or files, which the tests compare before and after a command. Libraries come from
 * LibraryFixture or from the tool's own init and demo; where the command line can't prepare or
 * show a state, a test opens the store itself through PictureStore. Exit code 0 is success, 1 is
 * work refused, done in part or problems found, and 2 is wrong usage. The temporary folder m_dir
 * is shared by the test functions, so a name made in it must not be one that another function
 * uses.
 */
#include "CaptionedPictures.h"
#include "CsvReader.h"
#include "FakeProgram.h"
#include "LibraryFixture.h"
#include "LibraryTool.h"
#include "PictureEncoding.h"
#include "library/files/LibraryLock.h"
#include "library/filing/PictureFiling.h"
#include "library/settings/CategoryFile.h"
#include "library/store/PictureStore.h"
#include "library/store/StorePassword.h"

#include <QDirIterator>
#include <QProcess>
#include <QtTest>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>

namespace {

// The result of one run of the tool, with both outputs decoded as UTF-8. The code is what QProcess
// reports after a wait of at most a minute.
struct Run {
    int code;
    QString out, err;
};

// What the tool said on its error output but how far its text reading got, which it says once a
// second, as often as the machine's speed makes it.
QString withoutProgress(const QString& said) {
    // Splitting "a\nb\n" gives a last empty item, and joining puts its line break back, so output
    // without progress lines comes through unchanged, its final line break included.
    QStringList lines = said.split(u'\n');
    // The prefix has to match the tool's wording. If it did not, progress lines would stay in, and
    // importLeavesOutPicturesHeld, which compares the whole error output, would depend on the
    // speed of the machine.
    lines.removeIf([](const QString& line) { return line.startsWith(u"picture-store: reading the text in the pictures: "); });
    return lines.join(u'\n');
}

// Runs the tool to its end in this process's own environment, so the store password is whatever
// the tests themselves run with. `input` is all that the command can read, such as a new password
// for rekey or the answer to a question.
Run tool(const QStringList& arguments, const QByteArray& input = {}) {
    QProcess process;
    process.start(QStringLiteral(STORE_TOOL), arguments);
    process.write(input);
    // Ends the child's standard input. Without it a command that reads a line would wait for more
    // until the minute is over; with empty input it meets the end of the input at once.
    process.closeWriteChannel();
    // QProcess goes on collecting both outputs while it waits, so a long listing can't fill a pipe
    // and block the child.
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            withoutProgress(QString::fromUtf8(process.readAllStandardError()))};
}

// A small picture (PNG, whatever the name says) of its own for each k: an import takes no
// picture twice.
bool writeDistinctPicture(const QString& path, int k) {
    // Twelve pixels of the top row carry k in binary, so the row needs at least 12 pixels of
    // width.
    QImage picture(16, 12, QImage::Format_RGB32);
    picture.fill(QColor(40, 100, 200));
    // A bit that is set gives a white pixel, one that is not a black one: k = 5 is 101 in binary,
    // so pixels 0 and 2 are white and the other ten black. Values from 0 to 4095 give different
    // pictures; 4096 would look like 0 again.
    for (int bit = 0; bit < 12; ++bit)
        picture.setPixel(bit, 0, (k >> bit) & 1 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    // The format is named because Qt would otherwise choose it by the suffix: "b2.JPG" would
    // become a JPEG, whose lossy compression may blur the pixels that tell one k from another.
    return picture.save(path, "PNG");
}

// A file that is missing or can't be opened gives the same empty result as an empty file, so a
// comparison means something only when one side is known to hold bytes.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Like tool(), but with the store password set for this one run, which is how a store is read
// after a rekey. Nothing is written to the child's input and progress lines stay in `err`, so it
// suits commands such as list that ask for nothing.
Run toolWithPassword(const QString& password, const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PICTURE_STORE_PASSWORD", password);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(STORE_TOOL), arguments);
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Each record as "serial, category, description, favourite" and the bytes of its picture: what
// survives a trip out of the library and back, whatever the files are called.
QStringList recordsWithPictures(const QString& library) {
    // Reads the CSV listing, not the plain one, because the plain one escapes line breaks and tabs
    // in a description, while the CSV parser gives back the text as it is stored. The order of the
    // records is kept, so comparing two results compares their order too.
    QStringList records;
    const QString listed = tool({"list", library, "--csv"}).out;
    QStringList problems;
    const QList<CsvReader::Record> rows = CsvReader::parse(listed, &problems);
    // The first row holds the column titles. In the others field 0 is the serial, 1 the file name,
    // 2 the category, 3 the description and 4 the favourite mark; the file name only serves to
    // find the picture and is left out of the result.
    for (const CsvReader::Record& row : rows.mid(1)) {
        QFile picture(library + "/data/" + row.fields[1]);
        picture.open(QIODevice::ReadOnly);
        // Hex keeps every byte of the picture comparable in a string. A picture that can't be read
        // leaves nothing after the last bar, which no real picture does.
        records.append(QStringList{row.fields[0], row.fields[2], row.fields[3], row.fields[4]}.join(u'|') +
                       u'|' + QString::fromLatin1(picture.readAll().toHex()));
    }
    return records;
}

// Every file under `folder` with its bytes: what a refused command must leave as it was.
QMap<QString, QByteArray> filesUnder(const QString& folder) {
    // The map sorts by relative path, so two snapshots compare equal whatever order the file
    // system lists them in.
    QMap<QString, QByteArray> files;
    // Hidden files are taken in so that a temporary file left by a refused command shows up as a
    // difference. Folders are not entries of their own: a new empty folder makes none.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        // An unreadable file gets a marker in place of its bytes, so that it is not mistaken for
        // an empty one.
        files.insert(QDir(folder).relativeFilePath(file.fileName()),
                     file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable"));
    }
    return files;
}

} // namespace

// Qt Test calls the private slots one after the other; a slot whose name ends in _data only fills
// the table that its namesake is run with, once for each row. No test relies on another having run
// before it.
class TestStoreTool : public QObject {
    Q_OBJECT
  private:
    // Made once for the whole run and removed with the test object, contents included.
    QTemporaryDir m_dir;

  private slots:
    // Follows one library through init, import, list and check. The CSV names two of the three
    // pictures, so the import's order, its descriptions and its fallback for a picture without a
    // description all show in a single listing.
    void initImportListCheckRoundTrip() {
        const QString library = m_dir.filePath("library");
        const QString pictures = m_dir.filePath("pictures");
        QVERIFY(QDir().mkpath(pictures + "/sub"));
        // Numbers the pictures so that no two are the same; import would leave out a repeated one
        // and the serials expected below would shift.
        int k = 0;
        for (const char* name : {"b10.png", "b2.JPG", "a.jpeg"})
            QVERIFY(writeDistinctPicture(pictures + "/" + name, ++k));
        // A good picture, to show that import does not go down into sub-folders: the folder is
        // skipped as a whole.
        QVERIFY(LibraryFixture::writePicture(pictures + "/sub/ignored.png"));
        // Opening for writing creates the file, and the temporary QFile closes it at the end of
        // the statement, which leaves an empty file.
        QFile(pictures + "/notes.txt").open(QIODevice::WriteOnly);
        QFile csv(m_dir.filePath("d.csv"));
        QVERIFY(csv.open(QIODevice::WriteOnly));
        // Quotes inside a quoted field are doubled, so the second description reads 他说"好". The
        // line for b2.JPG comes first although a.jpeg sorts before it, and b10.png is not named at
        // all.
        csv.write("b2.JPG,\"夕阳, 海边\"\na.jpeg,\"他说\"\"好\"\"\"\n");
        csv.close();

        QCOMPARE(tool({"init", library}).code, 0);
        QVERIFY(QFile::exists(library + "/data.edb"));
        // A new library starts with one category, so that the window adds its first picture at once.
        QCOMPARE(CategoryFile::load(library + "/配置.ini"), QStringList{CategoryFile::padded("未分类")});
        // A second init must not replace a store that is there already.
        const Run again = tool({"init", library});
        QCOMPARE(again.code, 1);
        QVERIFY(again.err.contains("exists"));

        // The sub-folder and the text file are said and skipped (exit code 1); the pictures come in,
        // those the CSV names first, in its order.
        const Run imported =
            tool({"import", library, pictures, "--category", "2", "--descriptions", csv.fileName()});
        QCOMPARE(imported.code, 1);
        QVERIFY(imported.err.contains("skipped sub") && imported.err.contains("skipped notes.txt"));
        const Run listed = tool({"list", library, "--csv"});
        QCOMPARE(listed.code, 0);
        // Each picture is stored under its serial with the suffix it came with, capitals kept:
        // b2.JPG becomes 1.JPG. b10.png, which the CSV leaves out, comes last and is described by
        // its name without the suffix.
        QCOMPARE(listed.out, QStringLiteral("serial,file_name,category,description,favourite\n"
                                            "1,1.JPG,2,\"夕阳, 海边\",false\n"
                                            "2,2.jpeg,2,\"他说\"\"好\"\"\",false\n"
                                            "3,3.png,2,b10,false\n"));
        QVERIFY(QFile::exists(library + "/data/1.JPG"));

        QCOMPARE(tool({"check", library}).code, 0);
        // Makes one problem of each kind: a record without its file, and a file without its
        // record. Check has to name both and count 2.
        QFile::remove(library + "/data/3.png");
        QFile(library + "/data/stray.png").open(QIODevice::WriteOnly);
        const Run checked = tool({"check", library});
        QCOMPARE(checked.code, 1);
        QVERIFY(checked.out.contains("record 3: picture file \"3.png\" is missing"));
        QVERIFY(checked.out.contains("data/stray.png belongs to no record"));
        QVERIFY(checked.out.endsWith("2 problems found\n"));
        // With the stray file gone only the missing picture remains, and the count has to change
        // to the singular.
        QFile::remove(library + "/data/stray.png");
        QVERIFY(tool({"check", library}).out.endsWith("1 problem found\n"));
    }

    void clearErrors() {
        const Run missing = tool({"list", m_dir.filePath("nowhere")});
        QCOMPARE(missing.code, 1);
        QVERIFY(missing.err.contains("no library folder"));

        LibraryFixture fixture({.records = 1});
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A password that doesn't open the store. It is set for this process alone, so the other
        // runs keep theirs.
        env.insert("PICTURE_STORE_PASSWORD", "wrong");
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(STORE_TOOL), {"list", fixture.path()});
        QVERIFY(process.waitForFinished());
        QCOMPARE(process.exitCode(), 1);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QVERIFY(err.contains(QStringLiteral("密码错误或文件已损坏")));
        // The password that was tried must not be repeated in the message, since error output
        // often ends up in logs.
        QVERIFY(!err.contains("wrong"));

        // Arguments that can't be understood, here a category that is no number and an unknown
        // command, give 2, apart from the 1 of a command that was understood but failed. Asking
        // for help is no error and gives 0.
        QCOMPARE(tool({"import", fixture.path(), m_dir.path(), "--category", "abc"}).code, 2);
        QCOMPARE(tool({"frobnicate", fixture.path()}).code, 2);
        const Run help = tool({"list", "--help"});
        QCOMPARE(help.code, 0);
        QVERIFY(help.out.contains("usage: picture-store"));
    }

    // A password setting that is set but empty is refused before anything is written.
    void emptyPasswordSettingIsRefused() {
        const QString library = m_dir.filePath("no-password");
        LibraryFixture existing({.records = 1});
        // One command would create a store and the other opens an existing one, so both ways of
        // using the password are covered.
        for (const auto& [command, folder] :
             {std::pair{"init", library}, std::pair{"list", existing.path()}}) {
            QProcess process;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // Inserting an empty string sets the variable without a value, which is a different
            // case from not having it at all.
            env.insert("PICTURE_STORE_PASSWORD", "");
            process.setProcessEnvironment(env);
            process.start(QStringLiteral(STORE_TOOL), {command, folder});
            QVERIFY(process.waitForFinished());
            QCOMPARE(process.exitCode(), 1);
            const QString err = QString::fromUtf8(process.readAllStandardError());
            QVERIFY2(err.contains(QStringLiteral("PICTURE_STORE_PASSWORD 是空的")), qPrintable(err));
        }
        QVERIFY(!QFile::exists(library + "/data.edb"));
        // The same folder works once the setting is usable, so the refused init left nothing there
        // that stands in the way.
        QCOMPARE(tool({"init", library}).code, 0);
    }

    // An import killed at any moment, then repaired, leaves every record with its file and
    // every file with its record.
    void killedImportIsRepaired() {
        // Imports the same 200 pictures into twelve new libraries and kills each import after a
        // random wait; after repair, check must find nothing wrong. The wait is drawn from the
        // time that a complete run took on this machine.
        const QString pictures = m_dir.filePath("many");
        QVERIFY(QDir().mkpath(pictures));
        for (int i = 0; i < 200; ++i)
            QVERIFY(writeDistinctPicture(pictures + QStringLiteral("/p%1.png").arg(i, 3, 10, QChar(u'0')), i));
        // A fixed seed gives the same run of random numbers each time, but the waits still differ
        // with the measured time that bounds them.
        QRandomGenerator random(20261213);
        QElapsedTimer whole;
        whole.start();
        QCOMPARE(tool({"init", m_dir.filePath("timing")}).code, 0);
        QCOMPARE(tool({"import", m_dir.filePath("timing"), pictures}).code, 0);
        // The time covers init as well as the import, so a late kill may come after the import has
        // ended. That is a valid case too: repair then has a complete library before it.
        const int importMs = int(whole.elapsed());
        for (int round = 0; round < 12; ++round) {
            const QString library = m_dir.filePath(QStringLiteral("killed%1").arg(round));
            QCOMPARE(tool({"init", library}).code, 0);
            QProcess import;
            import.start(QStringLiteral(STORE_TOOL), {"import", library, pictures});
            QVERIFY(import.waitForStarted());
            // If the complete run took 3000 ms, the wait is between 0 and 2999 ms, so a kill can
            // also come before the first picture is copied.
            QTest::qWait(int(random.bounded(importMs)));
            import.kill();
            import.waitForFinished();
            // Repair has to come before check: a killed import may leave files under their
            // temporary names, which check reports as problems.
            const Run repaired = tool({"repair", library});
            QCOMPARE(repaired.code, 0);
            const Run checked = tool({"check", library});
            QVERIFY2(checked.code == 0, qPrintable(repaired.out + checked.out));
        }
    }

    void repairAndCheckTellLeftovers() {
        LibraryFixture fixture({.records = 2});
        // Record 2 now has its picture only under the temporary name, as if an add had stopped
        // just before its last rename. The .adding-3.png made next has no record at all.
        QVERIFY(QFile::rename(fixture.dataPath() + "2.png", fixture.dataPath() + ".adding-2.png"));
        QVERIFY(LibraryFixture::writePicture(fixture.dataPath() + ".adding-3.png"));
        const Run checked = tool({"check", fixture.path()});
        QCOMPARE(checked.code, 1);
        QVERIFY(checked.out.contains(
            "file data/.adding-3.png is left from an add or a removal that was cut short"));
        // The record decides what becomes of a leftover: record 2 exists, so its file gets its
        // proper name; there is no record 3, so that file goes.
        const Run repaired = tool({"repair", fixture.path()});
        QCOMPARE(repaired.code, 0);
        QVERIFY(repaired.out.contains("moved data/.adding-2.png to data/2.png"));
        QVERIFY(repaired.out.contains("removed data/.adding-3.png"));
        QCOMPARE(tool({"check", fixture.path()}).code, 0);
        // A second repair finds nothing to do, which shows that the first one finished its work
        // and that repeating it changes nothing.
        QCOMPARE(tool({"repair", fixture.path()}).out, QStringLiteral("nothing to repair\n"));
    }

    // check --duplicates names the records that hold the same picture (here the same pixels
    // compressed otherwise) or pictures that look alike (a shrunk copy); a missing picture is like
    // none.
    void checkNamesDuplicates() {
        LibraryFixture fixture({.records = 4});
        QImage picture(120, 80, QImage::Format_RGB32);
        // Over 120 x 80 pixels red reaches 238 and green 237, so neither overflows; blue wraps at
        // 256. The gradients give the shrunk copy below the same broad look as the original.
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb(x * 2, y * 3, (x * y) % 256));
        // For PNG the quality only sets how hard Qt compresses, so records 1 and 2 get the same
        // pixels in different bytes.
        QVERIFY(picture.save(fixture.dataPath() + "1.png", "PNG", 0));
        QVERIFY(picture.save(fixture.dataPath() + "2.png", "PNG", 100));
        QVERIFY(picture.scaled(60, 40, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .save(fixture.dataPath() + "3.png"));
        // Makes sure that the two files really differ. If they were equal byte for byte, the
        // result below would not show that pixels are compared.
        QVERIFY(readBytes(fixture.dataPath() + "1.png") != readBytes(fixture.dataPath() + "2.png"));
        Run checked = tool({"check", fixture.path(), "--duplicates"});
        QCOMPARE(checked.code, 1);
        // Three records that match one another make three pairs, each named with the lower serial
        // first. Record 4 keeps the fixture's own picture and is in none of them.
        QCOMPARE(checked.out, QStringLiteral("records 1 and 2 hold the same picture\n"
                                             "records 1 and 3 hold pictures that look alike\n"
                                             "records 2 and 3 hold pictures that look alike\n"
                                             "3 pairs found\n"));
        QVERIFY(QFile::remove(fixture.dataPath() + "2.png") && QFile::remove(fixture.dataPath() + "3.png"));
        // Record 2 gets a picture unlike that of record 1, while the file of record 3 stays
        // missing: a missing file must neither match another record nor make the command fail.
        QVERIFY(LibraryFixture::writePicture(fixture.dataPath() + "2.png", 40, 30));
        checked = tool({"check", fixture.path(), "--duplicates"});
        QCOMPARE(checked.out, QStringLiteral("no duplicates found\n"));
        QCOMPARE(checked.code, 0);
        // The option belongs to check; list takes it as wrong usage.
        QCOMPARE(tool({"list", fixture.path(), "--duplicates"}).code, 2);
    }

    // A picture the descriptions file does not describe gets the text read in it, or keeps its
    // file's name when it has none; --no-text reads none.
    void importDescribesPicturesByTheirText() {
        using namespace CaptionedPictures;
        // Runs the same import with and without text reading, each time into a new library, so
        // that only the description of a.png may differ.
        for (const bool withText : {true, false}) {
            LibraryFixture fixture({.records = 0});
            QTemporaryDir folder;
            QVERIFY(captioned({QStringLiteral("今天天气真好"), kSans, 40, false, Look::DarkOnLight}, QSize(800, 450), 1)
                        .save(folder.filePath("a.png")));
            QVERIFY(captioned({QStringLiteral("晚安朋友们"), kSans, 40, false, Look::DarkOnLight}, QSize(800, 450), 2)
                        .save(folder.filePath("b.png")));
            // A picture without a caption, for which the reader finds no text: it has to fall back
            // on its file name in both runs.
            QVERIFY(photo(QSize(640, 480), 3).save(folder.filePath("c.png")));
            QFile csv(m_dir.filePath("described.csv"));
            QVERIFY(csv.open(QIODevice::WriteOnly));
            // Only b.png is described here. Its own caption differs from this text, so the result
            // shows that a written description wins over the text in the picture.
            csv.write("b.png,我写的描述\n");
            csv.close();
            QStringList arguments{"import", fixture.path(), folder.path(), "--descriptions", csv.fileName()};
            if (!withText)
                arguments.append("--no-text");
            const Run run = tool(arguments);
            QCOMPARE(run.code, 0);
            const QStringList listed = tool({"list", fixture.path()}).out.split('\n', Qt::SkipEmptyParts);
            QCOMPARE(listed.size(), 3);
            // Pictures that the CSV names come first, so b.png is record 1, and a.png and c.png
            // follow by name. Columns are separated by tabs and counted from 0: serial, file name,
            // category, description, favourite.
            QCOMPARE(listed[0].section('\t', 3, 3), QStringLiteral("我写的描述"));
            QCOMPARE(listed[1].section('\t', 3, 3), withText ? QStringLiteral("今天天气真好") : QStringLiteral("a"));
            QCOMPARE(listed[2].section('\t', 3, 3), QStringLiteral("c"));
        }
    }

    // describe gives the records without a description their pictures' text, writing as it reads:
    // killed part-way it keeps what it wrote, and the next run does the rest.
    void describeFillsEmptyDescriptionsAndGoesOn() {
        using namespace CaptionedPictures;
        LibraryFixture fixture({.records = 8});
        const QStringList texts{"今天天气真好", "晚安朋友们", "周末愉快", "我们明天见", "这个表情包送给你", "谢谢你的帮助",
                                "小心地滑", "生日快乐"};
        // Collects the records whose description is to be emptied: all but record 5, whose own
        // description must survive a plain describe.
        QMap<int, QString> empty;
        for (int k = 1; k <= 8; ++k) {
            QVERIFY(QFile::exists(fixture.dataPath() + QStringLiteral("%1.png").arg(k)));
            QVERIFY(captioned({texts[k - 1], kSans, 40, false, Look::DarkOnLight}, QSize(800, 450), k)
                        .save(fixture.dataPath() + QStringLiteral("%1.png").arg(k)));
            if (k != 5)
                empty.insert(k, QString());
        }
        QVERIFY(fixture.describe(empty));

        QProcess first;
        first.start(QStringLiteral(STORE_TOOL), {"describe", fixture.path()});
        QByteArray said;
        // Waits until the tool reports a first text read, so that the kill comes when there is
        // something to keep. "read " with its space does not match the "reading" of the progress
        // lines. The output is gathered in `said` because the word may arrive in two pieces; the
        // tool ending also stops the wait.
        QVERIFY(QTest::qWaitFor([&] {
            said += first.readAllStandardError();
            return said.contains("read ") || first.state() == QProcess::NotRunning;
        }, 60000));
        first.kill();
        first.waitForFinished();
        // Reads the descriptions as they stand at the time of each call. A record with an empty
        // description still has its other columns, so its line isn't empty and SkipEmptyParts
        // drops only what follows the last line break.
        auto descriptions = [&] {
            QStringList all;
            for (const QString& line : tool({"list", fixture.path()}).out.split('\n', Qt::SkipEmptyParts))
                all.append(line.section('\t', 3, 3));
            return all;
        };
        const QStringList afterKill = descriptions();
        QCOMPARE(afterKill[4], LibraryFixture::descriptionOf(5));
        // Seven descriptions were empty before the run. Fewer than seven now means that at least
        // one was written to the store before the kill, not held back until the end.
        QVERIFY(afterKill.count(QString()) < 7);
        QCOMPARE(tool({"check", fixture.path()}).code, 0);

        const Run second = tool({"describe", fixture.path()});
        QCOMPARE(second.code, 0);
        const QStringList described = descriptions();
        // Record 5 is left out here and checked on its own: its picture shows texts[4], but it
        // keeps the description that it had.
        for (int k = 1; k <= 8; ++k)
            if (k != 5)
                QCOMPARE(described[k - 1], texts[k - 1]);
        QCOMPARE(described[4], LibraryFixture::descriptionOf(5));

        // --all asks first; without a yes nothing changes.
        const Run refused = tool({"describe", fixture.path(), "--all"}, "n\n");
        QCOMPARE(refused.code, 1);
        QVERIFY(refused.err.contains("replace the descriptions of all 8 records"));
        QCOMPARE(descriptions(), described);
        // With a yes even record 5 is rewritten, so its description becomes the text in its
        // picture.
        QCOMPARE(tool({"describe", fixture.path(), "--all"}, "y\n").code, 0);
        QCOMPARE(descriptions()[4], texts[4]);
    }

    // import leaves out a picture the library holds already (the same pixels in another file) and
    // one that came before in the same import, naming each; one that looks like a record's, or
    // like one before it, is imported and named. What it imports is known to the next import.
    void importLeavesOutPicturesHeld() {
        LibraryFixture fixture({.records = 2});
        // The same seed gives the same pixels, and different seeds change all three colours. The
        // seed also divides, so it must not be 0.
        const auto pattern = [](int seed) {
            QImage picture(120, 80, QImage::Format_RGB32);
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    picture.setPixel(x, y, qRgb((x * seed) % 256, (y * 3 + seed) % 256, (x * y / seed) % 256));
            return picture;
        };
        // Record 1 gets pattern 2. The folder then holds the same pixels compressed otherwise (a),
        // a new picture twice (b and c), and a half-size copy of each pattern (d and e).
        QVERIFY(pattern(2).save(fixture.dataPath() + "1.png", "PNG", 0));
        QTemporaryDir folder;
        QVERIFY(pattern(2).save(folder.filePath("a.png"), "PNG", 100));
        QVERIFY(pattern(5).save(folder.filePath("b.png")));
        QVERIFY(pattern(5).save(folder.filePath("c.png"), "PNG", 0));
        QVERIFY(pattern(2).scaled(60, 40, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(folder.filePath("d.png")));
        QVERIFY(pattern(5)
                    .scaled(60, 40, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .save(folder.filePath("e.png")));
        const Run imported = tool({"import", fixture.path(), folder.path()});
        // Two pictures were left out, which is enough for exit code 1 although three came in.
        QCOMPARE(imported.code, 1);
        // Compares the whole error output, so the order by file name matters, and a line too many
        // fails as well. A picture held by the library is named by its record, one from the same
        // import by its file.
        QCOMPARE(
            imported.err,
            QStringLiteral("picture-store: skipped a.png: the library holds the same picture as record 1\n"
                           "picture-store: skipped c.png: the same picture as b.png\n"
                           "picture-store: d.png looks like the picture of record 1; imported\n"
                           "picture-store: e.png looks like b.png; imported\n"
                           "picture-store: 2 entries of %1 skipped\n")
                .arg(folder.path()));
        // b, d and e become records 3, 4 and 5 after the two that were there.
        QCOMPARE(imported.out, QStringLiteral("imported 3 pictures; the library holds 5 records\n"));

        QTemporaryDir again;
        // c.png was left out the first time, but its pixels are those of b.png, now record 3. The
        // second import must find it by the record made in the first.
        QVERIFY(QFile::copy(folder.filePath("c.png"), again.filePath("c.png")));
        const Run second = tool({"import", fixture.path(), again.path()});
        QVERIFY2(second.err.startsWith("picture-store: skipped c.png: the library holds the same picture as record 3\n"),
                 qPrintable(second.err));
        QCOMPARE(tool({"list", fixture.path()}).out.count('\n'), 5);
    }

    // repair puts back the record of a deleted picture that came back from the trash.
    void repairPutsBackTheRecordsOfPicturesBackFromTheTrash() {
        LibraryFixture fixture({.records = 3});
        PictureStore store;
        QVERIFY(store.open(fixture.storePath(), storePassword()));
        PictureFiling::RemovedPicture removed;
        QString problem;
        // Removes record 2 through the function itself, because `removed` then tells where in the
        // trash the file went and what it was called in the data folder.
        QVERIFY(PictureFiling::removePicture(store, fixture.dataPath(), 2, &problem, PictureFiling::Disposal::Trash,
                                             &removed));
        // Closed before the tool opens the same store to repair it; the test opens it again
        // afterwards to read the result.
        store.close();
        // Moves the file back by hand, as a user would who restores it from the trash. The library
        // now holds a picture without a record.
        QVERIFY(QFile::rename(removed.trashed.file, fixture.dataPath() + removed.fileName));
        const Run repaired = tool({"repair", fixture.path()});
        QCOMPARE(repaired.code, 0);
        QVERIFY2(repaired.out.contains("put back data/" + removed.fileName + " as record 2"), qPrintable(repaired.out));
        QVERIFY(store.open(fixture.storePath(), storePassword()));
        // Column 1 holds the serials and column 4 the descriptions. The restored record stands
        // between the other two under its old number with its old description; it was not added at
        // the end.
        QCOMPARE(store.readTextColumn(1), (QStringList{"1", "2", "3"}));
        QCOMPARE(store.readTextColumn(4)[1], LibraryFixture::descriptionOf(2));
        store.close();
        QCOMPARE(tool({"check", fixture.path()}).code, 0);
        QCOMPARE(tool({"repair", fixture.path()}).out, QStringLiteral("nothing to repair\n"));
    }

    void importStopsAtCapacity() {
        LibraryFixture fixture({.records = 1});
        // The files are empty and belong to no record, yet they count: the limit is on the files
        // in the data folder, not on the records.
        for (int i = 0; i < 996; ++i) // with 001.jpg and 1.png: 998 files
            QFile(fixture.dataPath() + QString::number(1000 + i)).open(QIODevice::WriteOnly);
        const QString pictures = m_dir.filePath("more");
        QVERIFY(QDir().mkpath(pictures));
        int k = 0;
        for (const char* name : {"x.png", "y.png", "z.png"})
            QVERIFY(writeDistinctPicture(pictures + "/" + name, ++k));
        const Run run = tool({"import", fixture.path(), pictures});
        QCOMPARE(run.code, 1);
        QVERIFY(run.err.contains("999 files"));
        // From 998 files there is room for one more. x.png comes in as the 999th, y.png and z.png
        // do not, so the list has two lines.
        QCOMPARE(tool({"list", fixture.path()}).out.count('\n'), 2);
    }

    // A copy that cannot be written (here past the file size the process may write) leaves the
    // library as it was, and says that nothing was imported, not only what failed.
    void importThatCannotCopyImportsNothing() {
        LibraryFixture fixture({.records = 1});
        // Hidden files are listed too, so that a copy left under a temporary name would make the
        // comparison at the end fail.
        const QStringList before = QDir(fixture.dataPath()).entryList(QDir::Files | QDir::Hidden);
        const QString pictures = m_dir.filePath("too-large");
        QVERIFY(QDir().mkpath(pictures));
        // Sorts before the large picture, so it can be copied before the failure. That copy has to
        // be taken back as well, or the library would have changed.
        QVERIFY(writeDistinctPicture(pictures + "/a-small.png", 1));
        QImage noise(300, 300, QImage::Format_RGB32);
        // Noise hardly compresses: 300 x 300 pixels of three bytes are 270000 bytes, and the PNG
        // stays near that. The fixed start value gives the same picture in every run.
        quint32 seed = 1;
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y, (seed = seed * 1664525u + 1013904223u) >> 8);
        QVERIFY(noise.save(pictures + "/b-large.png", "PNG"));
        // The shell counts the limit below in blocks of 512 or 1024 bytes, so 200 blocks are at
        // most 204800 bytes. The picture must be larger than that for its copy to fail under
        // either kind of shell.
        QVERIFY(QFileInfo(pictures + "/b-large.png").size() > 200 * 1024);
        QProcess process;
        // A process that writes past its limit is normally ended by SIGXFSZ. Ignoring the signal,
        // which exec passes on, makes the write fail with an error that the tool can report. The
        // tool's path is the shell's $0 and the rest its "$@", so no file name has to be quoted
        // inside the script.
        process.start("sh", {"-c", "trap '' XFSZ; ulimit -f 200; exec \"$0\" \"$@\"",
                             QStringLiteral(STORE_TOOL), "import", fixture.path(), pictures, "--no-text"});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 1);
        const QString said = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(said.contains("b-large.png") && said.contains("; nothing was imported"), qPrintable(said));
        QCOMPARE(tool({"list", fixture.path()}).out.count('\n'), 1);
        QCOMPARE(QDir(fixture.dataPath()).entryList(QDir::Files | QDir::Hidden), before);
        QCOMPARE(tool({"check", fixture.path()}).code, 0);
    }

    // SQLCipher is loaded when a store is opened: where it cannot be (here a broken file in its
    // place), the opening says so and leaves the store as it is.
    void storeLibraryThatCannotBeLoadedIsSaid() {
        LibraryFixture fixture({.records = 1});
        const QByteArray before = readBytes(fixture.storePath());
        const QString broken = m_dir.filePath("broken-libraries");
        QVERIFY(QDir().mkpath(broken));
        // The loader goes by the file's name, so this has to be the name under which SQLCipher is
        // looked for.
        QFile fake(broken + "/libsqlcipher.so.0");
        QVERIFY(fake.open(QIODevice::WriteOnly) && fake.write("not a library") > 0);
        fake.close();
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The loader searches this folder before the system's. It holds only the broken file, so
        // the tool finds its other libraries where it always does and still starts.
        env.insert("LD_LIBRARY_PATH", broken);
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(STORE_TOOL), {"list", fixture.path()});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 1);
        const QString said = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(said.contains("无法加载加密数据库程序库 SQLCipher") && said.contains("libsqlcipher.so.0"),
                 qPrintable(said));
        // Failing to load the library must not touch the store, which will open again once the
        // library can be loaded.
        QCOMPARE(readBytes(fixture.storePath()), before);
    }

    void demoLibraryIsComplete() {
        const QString library = m_dir.filePath("demo");
        QCOMPARE(tool({"demo", library}).code, 0);
        QCOMPARE(tool({"check", library}).code, 0);
        const QStringList categories = CategoryFile::load(library + "/配置.ini");
        QCOMPARE(categories.size(), 3);
        QVERIFY(QFile::exists(library + "/data/001.jpg"));
        const QString listed = tool({"list", library}).out;
        // One line for each record. exportOntoAFullDiskWritesNothing counts on the same 40 when it
        // expects 41 exported files.
        QCOMPARE(listed.count('\n'), 40);
        QVERIFY(listed.contains("true"));
    }

    void csvRecords_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<QStringList>>("records");
        QTest::addColumn<QStringList>("problems");
        // The line break at the end closes the last record and does not start an empty one; the
        // next row shows that the last record needs no line break at all.
        QTest::newRow("plain") << "a,b\nc,d\n" << QList<QStringList>{{"a", "b"}, {"c", "d"}} << QStringList{};
        QTest::newRow("crlf") << "a,b\r\nc,d" << QList<QStringList>{{"a", "b"}, {"c", "d"}} << QStringList{};
        QTest::newRow("quoted comma and quote")
            << "\"a,b\",\"他说\"\"好\"\"\"" << QList<QStringList>{{"a,b", "他说\"好\""}} << QStringList{};
        // Inside quotes a line break is part of the field, with its carriage return kept as it is;
        // only the break after the closing quote ends the record.
        QTest::newRow("line break inside quotes")
            << "x.jpg,\"两行\r\n描述\"\ny.jpg,z"
            << QList<QStringList>{{"x.jpg", "两行\r\n描述"}, {"y.jpg", "z"}} << QStringList{};
        // The faulty record is dropped and named by its line, and reading goes on with the next
        // line, so one mistake doesn't hide the others.
        QTest::newRow("text after a closing quote")
            << "a,b\n\"c\"d,e\nf,g" << QList<QStringList>{{"a", "b"}, {"f", "g"}}
            << QStringList{"line 2: text after the closing quote of a field"};
        QTest::newRow("quote left open") << "a,b\nc,\"open\nstill" << QList<QStringList>{{"a", "b"}}
                                         << QStringList{"line 2: a quoted field is not closed"};
    }
    void csvRecords() {
        QFETCH(QString, text);
        QFETCH(QList<QStringList>, records);
        QFETCH(QStringList, problems);
        QStringList said;
        QList<QStringList> got;
        for (const CsvReader::Record& record : CsvReader::parse(text, &said))
            got.append(record.fields);
        QCOMPARE(got, records);
        QCOMPARE(said, problems);
        // Writes each expected field with CsvReader::field and reads it back, which shows that the
        // writer's quoting is what the parser undoes. value(0) gives an empty record if nothing
        // was parsed, so a failure shows as a difference and not as a crash.
        for (const QStringList& record : records)
            for (const QString& field : record) {
                QStringList none;
                QCOMPARE(CsvReader::parse(CsvReader::field(field), &none).value(0).fields,
                         QStringList{field});
            }
    }

    // What import does not take is said, a line each, and the rest imported.
    void importSaysWhatItSkips() {
        LibraryFixture fixture({.records = 1});
        const QString pictures = m_dir.filePath("mixed");
        QVERIFY(QDir().mkpath(pictures + "/holiday"));
        QVERIFY(writeDistinctPicture(pictures + "/good.png", 1));
        // A scan whose header (libtiff writes it after the pixels) lies past the first 4 KB, and
        // one that claims 65535 x 65535.
        QVERIFY(LibraryFixture::writePicture(pictures + "/scan.tif", 2000, 1000, "TIFF"));
        // Makes sure that the scan is long enough for its case; a small TIFF would have its header
        // within the first 4 KB.
        QVERIFY(QFileInfo(pictures + "/scan.tif").size() > 4096);
        QFile scan(pictures + "/scan.tif");
        QVERIFY(scan.open(QIODevice::ReadOnly));
        // Takes the bytes of the good scan and changes the size that they claim, so the refusal
        // can only come from the claimed size.
        const QByteArray huge = tiffClaiming(scan.readAll(), 65535, 65535);
        QFile hugeScan(pictures + "/huge.tif");
        QVERIFY(hugeScan.open(QIODevice::WriteOnly) && hugeScan.write(huge) == huge.size());
        hugeScan.close();
        QFile(pictures + "/notes.txt").open(QIODevice::WriteOnly);
        // The name has an accepted suffix but the contents are no picture, so it passes the test
        // of its type and fails that of its header. notes.txt already fails the first.
        QFile fake(pictures + "/fake.jpg");
        QVERIFY(fake.open(QIODevice::WriteOnly) && fake.write("not a picture") > 0);
        fake.close();
        const Run run = tool({"import", fixture.path(), pictures});
        QCOMPARE(run.code, 1);
        QVERIFY2(run.err.contains("skipped fake.jpg: its picture header does not parse"),
                 qPrintable(run.err));
        QVERIFY(run.err.contains("skipped holiday: a folder"));
        QVERIFY(run.err.contains("skipped notes.txt: not a picture of an accepted type"));
        QVERIFY(run.err.contains("skipped huge.tif: too large to show: 65535 x 65535 pixels"));
        // The four are fake.jpg, holiday, notes.txt and huge.tif.
        QVERIFY(run.err.contains("4 entries of"));
        const QString listed = tool({"list", fixture.path()}).out;
        // The record that was there, good.png and the scan. good.png sorts first and takes serial
        // 2, so the scan is stored as 3.tif.
        QCOMPARE(listed.count('\n'), 3);
        QVERIFY2(listed.contains("\t3.tif\t"), qPrintable(listed));

        QFile csv(m_dir.filePath("bad.csv"));
        QVERIFY(csv.open(QIODevice::WriteOnly));
        // The first line is in order and the second has text after a closing quote. One faulty
        // line is enough to refuse the whole import.
        csv.write("good.png,\"fine\"\n\"broken\"x,y\n");
        csv.close();
        const Run refused = tool({"import", fixture.path(), pictures, "--descriptions", csv.fileName()});
        QCOMPARE(refused.code, 1);
        QVERIFY(refused.err.contains("line 2: text after the closing quote"));
        QCOMPARE(tool({"list", fixture.path()}).out.count('\n'), 3); // nothing imported
    }

    // Entries no listing by name shows are named too, their names escaped, and counted; a picture
    // too large to show says by how much.
    void importNamesEveryEntryItSkips() {
        LibraryFixture fixture({.records = 1});
        const QString pictures = m_dir.filePath("odd");
        QVERIFY(QDir().mkpath(pictures));
        // A pipe with a picture's name. Opening it for reading in the usual way would wait for a
        // writer that never comes, so the tool has to look at the kind of file first.
        QVERIFY(::mkfifo(QFile::encodeName(pictures + "/pipe.jpg").constData(), 0600) == 0);
        // The byte E9 is é in Latin-1 but not valid UTF-8 in this place, so a QString can't carry
        // the name. The picture is therefore written under a plain name and renamed by the system
        // call, with the path kept as bytes.
        const QByteArray latin1Name = QFile::encodeName(pictures) + "/caf\xe9.jpg";
        QVERIFY(LibraryFixture::writePicture(pictures + "/source.jpg", 8, 6, "JPG"));
        QVERIFY(::rename(QFile::encodeName(pictures + "/source.jpg").constData(), latin1Name.constData()) ==
                0);
        QVERIFY(LibraryFixture::writePicture(pictures + "/.hidden.png"));
        // The line break has to come out as \n in the message, or this one name would take up two
        // lines.
        QFile(pictures + "/line\nbreak.txt").open(QIODevice::WriteOnly);
        // A BMP header claiming 20000 x 20000 pixels.
        QByteArray bmp(54, '\0');
        // Fills in a 14-byte file header and a 40-byte info header, 54 bytes together: where the
        // pixels start at byte 10, the info header's length at 14, width at 18, height at 22,
        // planes at 26 and bits per pixel at 28, all little-endian. No pixels follow, so the size
        // can only be judged from the header.
        bmp[0] = 'B', bmp[1] = 'M';
        qToLittleEndian<quint32>(54, bmp.data() + 10);
        qToLittleEndian<quint32>(40, bmp.data() + 14);
        qToLittleEndian<qint32>(20000, bmp.data() + 18);
        qToLittleEndian<qint32>(20000, bmp.data() + 22);
        qToLittleEndian<quint16>(1, bmp.data() + 26);
        qToLittleEndian<quint16>(32, bmp.data() + 28);
        QFile huge(pictures + "/huge.bmp");
        QVERIFY(huge.open(QIODevice::WriteOnly) && huge.write(bmp) == 54);
        huge.close();

        const Run run = tool({"import", fixture.path(), pictures});
        QCOMPARE(run.code, 1);
        // 20000 x 20000 pixels of 4 bytes are 1600000000 bytes, which is 1525 whole MiB. The last
        // entry checks that all five were counted, the pipe and the oddly named file included.
        for (const char* said :
             {"skipped pipe.jpg: no regular file", "skipped caf\\xe9.jpg: its name is no UTF-8",
              "skipped .hidden.png: a hidden file", "skipped line\\nbreak.txt: not a picture",
              "skipped huge.bmp: too large to show: 20000 x 20000 pixels take 1525 MiB", "5 entries of"})
            QVERIFY2(run.err.contains(QString::fromUtf8(said)),
                     qPrintable(said + QStringLiteral(" in ") + run.err));
        QVERIFY(run.out.contains("imported 0 pictures"));
        ::unlink(latin1Name.constData()); // a name Qt could not remove with the folder
    }

    // A first line that names no file of FOLDER is taken as column titles, whatever they say.
    void importTakesAnyTitleLine_data() {
        QTest::addColumn<QByteArray>("titles");
        // The folder holds only sea.png, so none of these first lines names a file in it. The
        // second row has fewer columns than the others, to show that their number doesn't matter
        // either.
        QTest::newRow("words") << QByteArray("file name,description,category,favourite\n");
        QTest::newRow("two words") << QByteArray("file,description\n");
        QTest::newRow("export's own") << QByteArray("file_name,description,category,favourite\n");
    }
    void importTakesAnyTitleLine() {
        QFETCH(QByteArray, titles);
        LibraryFixture fixture({.records = 1});
        const QString pictures = m_dir.filePath("titled");
        QVERIFY(QDir().mkpath(pictures));
        QVERIFY(writeDistinctPicture(pictures + "/sea.png", 7));
        QFile csv(m_dir.filePath("titled.csv"));
        QVERIFY(csv.open(QIODevice::WriteOnly));
        csv.write(titles + "sea.png,大海\n");
        csv.close();
        const Run run = tool({"import", fixture.path(), pictures, "--descriptions", csv.fileName()});
        QVERIFY2(run.code == 0, qPrintable(run.err));
        // The line is reported when it was only taken for titles because it names no file. The
        // titles that export writes itself are known and pass without a word.
        QCOMPARE(run.err.contains("taken as column titles"), !titles.startsWith("file_name"));
        QVERIFY(tool({"list", fixture.path()}).out.contains(QStringLiteral("\t大海\t")));
    }

    void importRefusesAnOverlongDescription() {
        LibraryFixture fixture({.records = 1});
        const QString pictures = m_dir.filePath("long");
        QVERIFY(QDir().mkpath(pictures));
        QVERIFY(writeDistinctPicture(pictures + "/a.png", 1));
        QVERIFY(writeDistinctPicture(pictures + "/b.png", 2));
        QFile csv(m_dir.filePath("long.csv"));
        QVERIFY(csv.open(QIODevice::WriteOnly));
        csv.write("a.png,short\nb.png," + QByteArray(10001, 'x') + "\n");
        csv.close();
        const Run run = tool({"import", fixture.path(), pictures, "--descriptions", csv.fileName()});
        QCOMPARE(run.code, 1);
        QVERIFY2(run.err.contains("line 2: the description is 10001 characters long"), qPrintable(run.err));
        QCOMPARE(tool({"list", fixture.path()}).out.count('\n'), 1); // nothing imported
    }

    // Without --csv a record is one line whatever its description holds.
    void listShowsARecordOnOneLine() {
        LibraryFixture fixture({.records = 1});
        {
            // The inner block ends the store object's life before the tool opens the same file.
            PictureStore store;
            QVERIFY(store.open(fixture.storePath(), storePassword()));
            // Holds what could break up a line or act on a terminal: a line break, a tab, a
            // backslash and an escape sequence that clears the screen.
            QVERIFY(store.writeText(4, "两行\n之间\t和 \\ 号\x1b[2J"));
        }
        const Run run = tool({"list", fixture.path()});
        // The backslash is doubled as well, so that a line break shown as \n can be told from a
        // backslash and an n that someone typed.
        QCOMPARE(run.out, QStringLiteral("1\t1.png\t2\t两行\\n之间\\t和 \\\\ 号\\x1b[2J\tfalse\n"));
        // So are file names in what check says.
        QFile(fixture.dataPath() + "stray\nname.png").open(QIODevice::WriteOnly);
        QVERIFY(tool({"check", fixture.path()})
                    .out.contains("file data/stray\\nname.png belongs to no record\n"));
    }

    // Export, then import into a new library with the description file: the same records in the
    // same order, with the same pictures, descriptions, categories and favourite marks.
    // list --search finds the records the window's search finds, and only those.
    void listSearchesAsTheWindowDoes() {
        LibraryFixture fixture({.records = 4});
        QVERIFY(fixture.describe({{2, QStringLiteral("笑话大全")}, {3, QStringLiteral("恭喜發財")}}));
        // Gives the serials found, in the order listed; an empty output gives an empty list.
        const auto serials = [&](const QString& text) {
            const Run run = tool({"list", fixture.path(), "--search", text});
            QStringList found;
            for (const QString& line : run.out.split(u'\n', Qt::SkipEmptyParts))
                found.append(line.section(u'\t', 0, 0));
            return found;
        };
        // The letters are the pinyin initials of 笑话, and the simplified characters in the next
        // line find a description written in traditional ones. An empty search text leaves nothing
        // out.
        QCOMPARE(serials("xh"), QStringList{"2"});
        QCOMPARE(serials("发财"), QStringList{"3"});
        QCOMPARE(serials("图片 4号"), QStringList{"4"});
        QCOMPARE(serials("狗"), QStringList{});
        QCOMPARE(serials(""), (QStringList{"1", "2", "3", "4"}));
        // Searching is no part of import, so the option counts as wrong usage there.
        QCOMPARE(tool({"import", fixture.path(), fixture.path(), "--search", "x"}).code, 2);
    }

    void exportThenImportRebuildsTheRecords() {
        LibraryFixture fixture({.records = 6, .favouriteEvery = 2});
        for (int n = 1; n <= 6; ++n) // the import takes no picture twice
            QVERIFY(writeDistinctPicture(fixture.dataPath() + QString::number(n) + ".png", n));
        {
            PictureStore store;
            QVERIFY(store.open(fixture.storePath(), storePassword()));
            store.goTo(3);
            // A comma, quotes and a line break in one description, all of which the CSV has to
            // quote to bring it through the round trip.
            QVERIFY(store.writeText(4, "逗号, \"引号\"\r\n第二行"));
        }
        QCOMPARE(tool({"remove", fixture.path(), "2"}).code, 0); // file names no longer follow the serials
        const QString folder = m_dir.filePath("exported");
        const Run exported = tool({"export", fixture.path(), folder});
        QVERIFY2(exported.code == 0, qPrintable(exported.err));
        // Five pictures are left after the removal; the sixth file is descriptions.csv.
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 6);

        const QString rebuilt = m_dir.filePath("rebuilt");
        QCOMPARE(tool({"init", rebuilt}).code, 0);
        const Run imported =
            tool({"import", rebuilt, folder, "--descriptions", folder + "/descriptions.csv"});
        // The description file lies in the imported folder itself and is not reported as a skipped
        // entry, which would have given exit code 1.
        QVERIFY2(imported.code == 0, qPrintable(imported.err));
        // The file names may differ between the two libraries: the import numbers its files anew
        // from 1, while the old ones have a gap since the removal.
        QCOMPARE(recordsWithPictures(rebuilt), recordsWithPictures(fixture.path()));

        const Run again = tool({"export", fixture.path(), folder});
        // The folder still holds the first export. Writing into it could mix two states of the
        // library, so it is refused.
        QCOMPARE(again.code, 1);
        QVERIFY(again.err.contains("not an empty folder"));
    }

    void backupUnpacksToTheSameLibrary() {
        LibraryFixture fixture({.records = 4, .favouriteEvery = 3});
        // The categories lie in a file of their own beside the store, so the archive has to carry
        // that too.
        QVERIFY(CategoryFile::save(fixture.path() + "/配置.ini", {CategoryFile::padded("风景")}));
        QVERIFY(LibraryFixture::writePicture(fixture.dataPath() + ".adding-5.png")); // an add cut short
        const QString archive = m_dir.filePath("library.tar.gz");
        const Run backedUp = tool({"backup", fixture.path(), archive});
        QVERIFY2(backedUp.code == 0, qPrintable(backedUp.err));
        // No partly written archive may stay beside the finished one.
        QVERIFY(!QFile::exists(m_dir.filePath(".library.tar.gz.partial")));

        const QString unpacked = m_dir.filePath("unpacked");
        QVERIFY(QDir().mkpath(unpacked));
        // Unpacked with plain tar, so a backup can be restored without the tool. Check then finds
        // no problem, so the leftover .adding-5.png was not packed.
        QCOMPARE(QProcess::execute("tar", {"--extract", "--file", archive, "--directory", unpacked}), 0);
        QCOMPARE(tool({"check", unpacked}).code, 0);
        QCOMPARE(tool({"list", unpacked}).out, tool({"list", fixture.path()}).out);
        QCOMPARE(CategoryFile::load(unpacked + "/配置.ini"),
                 CategoryFile::load(fixture.path() + "/配置.ini"));
    }

    void removeTakesAnExistingRecord() {
        LibraryFixture fixture({.records = 3});
        const Run removed = tool({"remove", fixture.path(), "2"});
        QCOMPARE(removed.code, 0);
        // The serials close up while the files keep their names: the former record 3 is now record
        // 2 and still has 3.png.
        QCOMPARE(tool({"list", fixture.path()}).out.section(u'\n', 1, 1).section(u'\t', 0, 1),
                 QString("2\t3.png"));
        QCOMPARE(tool({"check", fixture.path()}).code, 0);
        // Two records remain, so 0 and 3 lie just outside on either side; the other two are no
        // whole numbers. Each is answered with the range that is valid at that moment.
        for (const char* bad : {"0", "3", "x", "2.5"}) {
            const Run refused = tool({"remove", fixture.path(), bad});
            QCOMPARE(refused.code, 1);
            QVERIFY(refused.err.contains("records 1 to 2"));
        }
    }

    // A store without the fields of picture records is not changed; check names what it lacks.
    void storeOfAnotherLayoutIsLeftAlone() {
        QTemporaryDir library;
        QVERIFY(QDir(library.path()).mkdir("data"));
        QList<PictureStore::Field> fields = PictureStore::pictureFields();
        // The type has to be changed before the removal, since taking out index 2 moves the later
        // fields down. The messages count from 1, so indexes 4 and 2 appear as fields 5 and 3.
        fields[4].type = PictureStore::FieldType::Text;
        fields.removeAt(2);
        QVERIFY(PictureStore::create(library.filePath("data.edb"), storePassword(), fields));
        const QByteArray before = readBytes(library.filePath("data.edb"));
        // Two commands that would write to the store, each of which must look at its layout first.
        for (const QStringList& arguments :
             {QStringList{"remove", library.path(), "1"}, QStringList{"repair", library.path()}}) {
            const Run refused = tool(arguments);
            QCOMPARE(refused.code, 1);
            QVERIFY2(refused.err.contains("holds no picture records (field 3 (category) is missing, field 5 "
                                          "(favourite) has another type); nothing changed"),
                     qPrintable(refused.err));
        }
        QCOMPARE(readBytes(library.filePath("data.edb")), before);
        const Run checked = tool({"check", library.path()});
        QCOMPARE(checked.code, 1);
        QVERIFY(checked.out.contains("field 3 (category) is missing"));
    }

    // While the program (or another command) holds the library, changing or copying it is refused.
    void maintenanceWaitsForTheLibrary() {
        LibraryFixture fixture({.records = 2});
        // Held by this process until the function returns, so each run of the tool meets it as a
        // second program would.
        LibraryLock held;
        QString reason;
        QCOMPARE(held.acquire(fixture.path(), &reason), LibraryLock::Result::Held);
        const QString before = tool({"list", fixture.path()}).out;
        for (const QStringList& command :
             {QStringList{"remove", fixture.path(), "1"}, QStringList{"rekey", fixture.path()},
              QStringList{"export", fixture.path(), m_dir.filePath("held")},
              QStringList{"backup", fixture.path(), m_dir.filePath("held.tar.gz")},
              QStringList{"import", fixture.path(), m_dir.path()}, QStringList{"repair", fixture.path()}}) {
            // The line is there for rekey, which would otherwise lack a new password and could
            // fail for that reason and not for the lock.
            const Run refused = tool(command, "secret\n");
            QCOMPARE(refused.code, 1);
            QVERIFY2(refused.err.contains(QStringLiteral("图库正被另一个程序使用")), qPrintable(refused.err));
        }
        QCOMPARE(tool({"list", fixture.path()}).out, before); // reading goes on
        QVERIFY(!QFile::exists(m_dir.filePath("held.tar.gz")));
    }

    // A mistyped argument is refused with a word of why, and no file of the library or beside it
    // changes. LIB stands for the library, BESIDE for a folder next to it holding keep.txt.
    void wrongArgumentsLoseNothing_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("said");
        const QString exists = QStringLiteral("exists already");
        const QString inside = QStringLiteral("lies inside the library folder");
        QTest::newRow("backup onto the store")
            << QStringList{"backup", "LIB", "LIB/data.edb"} << QByteArray() << exists;
        QTest::newRow("backup onto the categories")
            << QStringList{"backup", "LIB", "LIB/配置.ini"} << QByteArray() << exists;
        QTest::newRow("backup onto another file")
            << QStringList{"backup", "LIB", "BESIDE/keep.txt"} << QByteArray() << exists;
        QTest::newRow("backup into the data folder")
            << QStringList{"backup", "LIB", "LIB/data/new.tar.gz"} << QByteArray() << inside;
        // The path begins outside the library and leads back into it, so it has to be resolved
        // before it is compared with the library's folder. It relies on the folder being called
        // "library" in the test.
        QTest::newRow("backup into the library through ..")
            << QStringList{"backup", "LIB", "BESIDE/../library/new.tar.gz"} << QByteArray() << inside;
        QTest::newRow("import the data folder") << QStringList{"import", "LIB", "LIB/data"} << QByteArray()
                                                << "is the library folder or lies inside it";
        QTest::newRow("import the library") << QStringList{"import", "LIB", "LIB"} << QByteArray()
                                            << "is the library folder or lies inside it";
        QTest::newRow("rekey to nothing") << QStringList{"rekey", "LIB"} << QByteArray("\n") << "is empty";
        // The length is given because a QByteArray made from a literal alone would stop at the NUL
        // and hold only "ab".
        QTest::newRow("rekey with a NUL byte")
            << QStringList{"rekey", "LIB"} << QByteArray("ab\0cd\n", 6) << "control character";
        QTest::newRow("rekey with a tab")
            << QStringList{"rekey", "LIB"} << QByteArray("ab\tcd\n") << "control character";
        QTest::newRow("rekey too long") << QStringList{"rekey", "LIB"} << QByteArray(1025, 'x') + '\n'
                                        << "1025 bytes long";
        // The length counts in UTF-8 bytes, not characters: 342 characters of three bytes each are
        // 1026.
        QTest::newRow("rekey too long in Chinese")
            << QStringList{"rekey", "LIB"} << QString(342, QChar(0x56FE)).toUtf8() + '\n'
            << "1026 bytes long";
    }
    void wrongArgumentsLoseNothing() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, input);
        QFETCH(QString, said);
        QTemporaryDir dir;
        const QString library = dir.filePath("library"), beside = dir.filePath("beside");
        QCOMPARE(tool({"demo", library}).code, 0);
        QVERIFY(QDir().mkpath(beside));
        QFile keep(beside + "/keep.txt");
        QVERIFY(keep.open(QIODevice::WriteOnly) && keep.write("mine") == 4);
        keep.close();
        // Covers the library and the folder beside it, so a file put in the wrong place shows up
        // as well as one that was changed.
        const QMap<QString, QByteArray> before = filesUnder(dir.path());
        // The anchors limit the replacement to the start of an argument. The paths put in begin
        // with a slash, so the second replacement can't hit the result of the first.
        arguments.replaceInStrings(QRegularExpression("^LIB"), library);
        arguments.replaceInStrings(QRegularExpression("^BESIDE"), beside);
        const Run run = tool(arguments, input);
        QCOMPARE(run.code, 1);
        QVERIFY2(run.err.contains(said), qPrintable(run.err));
        // Each message also has to tell the user that nothing was changed or written, not only
        // what was wrong.
        QVERIFY2(run.err.contains("nothing"), qPrintable(run.err));
        QCOMPARE(filesUnder(dir.path()), before);
        QCOMPARE(tool({"check", library}).code, 0);
    }

    // The password setting is taken out of the tool's environment: tar, which backup starts, runs
    // without it.
    void passwordIsHandedToNoChildProgram() {
        LibraryFixture fixture({.records = 1});
        QTemporaryDir bin;
        const QString seen = bin.filePath("environment");
        // Stands in for tar: it writes the environment it was given to a file and then fails,
        // which is why backup ends with exit code 1.
        QVERIFY(writeFakeProgram(bin.filePath("tar"), "env > '" + seen.toUtf8() + "'\nexit 1"));
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PICTURE_STORE_PASSWORD", "Pio3Zf8Qgr1Gt2Dno");
        // The folder with the false tar goes first so that it is found before the real one. The
        // rest of PATH stays, since the script itself needs env.
        env.insert("PATH", bin.path() + ":" + env.value("PATH"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(STORE_TOOL), {"backup", fixture.path(), bin.filePath("b.tar.gz")});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 1); // the fake tar fails
        QFile handedOn(seen);
        QVERIFY(handedOn.open(QIODevice::ReadOnly));
        const QByteArray tarEnvironment = handedOn.readAll();
        // Shows that the environment was really recorded; an empty file would pass the two checks
        // that follow.
        QVERIFY(tarEnvironment.contains("PATH="));
        QVERIFY(!tarEnvironment.contains("PICTURE_STORE_PASSWORD"));
        // The value is looked for as well as the name, in case it were handed on under another
        // name.
        QVERIFY(!tarEnvironment.contains("Pio3Zf8Qgr1Gt2Dno"));
    }

    // Whatever the umask, a new store is its owner's alone, and so are the folders made for it; a
    // rekey keeps the mode the store had.
    void storesAndFoldersAreTheOwnersAlone() {
        // Under 022 new files would commonly get 0644 and folders 0755. The tool inherits the mask
        // from this process, so the stricter modes below can only come from the tool itself.
        const mode_t oldMask = ::umask(022);
        // The folder "private" doesn't exist either, so init has to make the whole path.
        const QString library = m_dir.filePath("private/library");
        const Run made = tool({"init", library});
        const QString existing = m_dir.filePath("users-own");
        QVERIFY(QDir().mkpath(existing) &&
                QFile::setPermissions(existing, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                    QFile::ReadGroup | QFile::ExeGroup));
        const Run madeInExisting = tool({"init", existing});
        ::umask(oldMask);
        QCOMPARE(made.code, 0);
        QCOMPARE(madeInExisting.code, 0);
        // Gives the nine permission bits, or -1 when the file can't be looked up, which equals no
        // expected mode.
        const auto mode = [](const QString& path) {
            struct stat info {};
            return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
        };
        QCOMPARE(mode(library + "/data.edb"), 0600);
        QCOMPARE(mode(library), 0700);
        QCOMPARE(mode(library + "/data"), 0700);
        QCOMPARE(mode(existing), 0750); // made by the user: left as it was
        QCOMPARE(mode(existing + "/data.edb"), 0600);

        // The owner has given the group the right to read. A rekey that always used the mode of a
        // new store would take that away.
        QVERIFY(::chmod(QFile::encodeName(library + "/data.edb").constData(), 0640) == 0);
        QCOMPARE(tool({"rekey", library}, "another one\n").code, 0);
        QCOMPARE(mode(library + "/data.edb"), 0640);
    }

    // What export and backup write holds the library in the clear: it is the user's alone, as the
    // library is, whatever the umask.
    void exportAndBackupAreTheOwnersAlone() {
        LibraryFixture fixture({.records = 2});
        const mode_t oldMask = ::umask(022);
        const QString exported = m_dir.filePath("private-export"),
                      archive = m_dir.filePath("private-backup.tar.gz");
        // Both commands run under the wide mask, which is put back before the first comparison can
        // end the function.
        const Run exportRun = tool({"export", fixture.path(), exported});
        const Run backupRun = tool({"backup", fixture.path(), archive});
        ::umask(oldMask);
        QCOMPARE(exportRun.code, 0);
        QCOMPARE(backupRun.code, 0);
        const auto mode = [](const QString& path) {
            struct stat info {};
            return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
        };
        QCOMPARE(mode(exported), 0700);
        const QStringList files = QDir(exported).entryList(QDir::Files);
        QCOMPARE(files.size(), 3); // two pictures and descriptions.csv
        // Each file is looked at by itself: a private folder doesn't help a file that is later
        // moved out of it.
        for (const QString& name : files)
            QVERIFY2(mode(exported + u'/' + name) == 0600, qPrintable(name));
        QCOMPARE(mode(archive), 0600);
    }

    // An export that runs out of room (no file of the tool may grow beyond 20 kB) writes nothing:
    // no truncated picture, no folder without its descriptions.
    void exportOntoAFullDiskWritesNothing() {
        QTemporaryDir dir;
        const QString library = dir.filePath("library"), folder = dir.filePath("out");
        QCOMPARE(tool({"demo", library}).code, 0);
        rlimit old{};
        QVERIFY(::getrlimit(RLIMIT_FSIZE, &old) == 0);
        // Only the soft limit is lowered. The hard one stays as it was, so the process may raise
        // its own limit again afterwards.
        rlimit small = old;
        small.rlim_cur = 20000;
        // Without this the signal would end the tool in the middle of a write; ignored, it lets
        // the write return an error that the tool can clean up after.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN); // inherited: a write fails instead
        QProcess process;
        // The limit holds only around the start: the child takes it over, and this process gets
        // its own back at once, so that its own files aren't cut short.
        QVERIFY(::setrlimit(RLIMIT_FSIZE, &small) == 0);
        process.start(QStringLiteral(STORE_TOOL), {"export", library, folder});
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 1);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(err.contains("nothing was exported"), qPrintable(err));
        // Only the library may be left. Hidden entries are listed too, so an unfinished export
        // under a temporary name would be seen.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"library"});
        // The slash at the end of the folder's name must make no difference. The 41 files are 40
        // pictures and descriptions.csv.
        const Run exported = tool({"export", library, folder + "/"}); // with room it is all there
        QCOMPARE(exported.code, 0);
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 41);
    }

    // A link in the data folder is no picture of the library: check names it, export and backup
    // carry neither it nor the outside file it points to.
    void linksInTheDataFolderAreNoPictures() {
        LibraryFixture fixture({.records = 2});
        QTemporaryDir outside;
        const QString secret = outside.filePath("secret.png");
        QVERIFY(LibraryFixture::writePicture(secret, 9, 9));
        QVERIFY(QFile::remove(fixture.dataPath() + "2.png"));
        // The link takes the place of record 2's picture under the same name, so whoever follows
        // it would read the file outside the library.
        QVERIFY(QFile::link(secret, fixture.dataPath() + "2.png"));

        const Run checked = tool({"check", fixture.path()});
        QCOMPARE(checked.code, 1);
        QVERIFY2(checked.out.contains("record 2: picture file \"2.png\" is a symbolic link"),
                 qPrintable(checked.out));

        const Run exported = tool({"export", fixture.path(), outside.filePath("export")});
        QCOMPARE(exported.code, 1);
        QVERIFY2(
            exported.err.contains("record 2: picture file \"2.png\" not exported: it is a symbolic link"),
            qPrintable(exported.err));
        // One refused picture doesn't stop the export: the other is there, and exit code 1 tells
        // that something is missing.
        QVERIFY(QFile::exists(outside.filePath("export/1.png")));
        QVERIFY(!QFileInfo::exists(outside.filePath("export/2.png")));

        const QString archive = outside.filePath("b.tar.gz");
        const Run backedUp = tool({"backup", fixture.path(), archive});
        // Unlike export, backup ends with 0 here and only names the link on its error output.
        QCOMPARE(backedUp.code, 0);
        QVERIFY(backedUp.err.contains("data/2.png is no file of the library"));
        QProcess listing;
        listing.start("tar", {"--list", "--gzip", "--file", archive});
        QVERIFY(listing.waitForFinished());
        const QStringList members =
            QString::fromUtf8(listing.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QVERIFY2(members.contains("data/1.png") && members.contains("data.edb"),
                 qPrintable(members.join(' ')));
        QVERIFY2(!members.contains("data/2.png"), qPrintable(members.join(' ')));
    }

    void rekeyChangesThePassword() {
        LibraryFixture fixture({.records = 3});
        const QString before = tool({"list", fixture.path()}).out;
        // The input ends before any line was given, and rekey must not take that for an empty
        // password.
        QCOMPARE(tool({"rekey", fixture.path()}, "").code, 1); // no password given
        const Run rekeyed = tool({"rekey", fixture.path()}, "新的 password\n");
        QVERIFY2(rekeyed.code == 0, qPrintable(rekeyed.err));
        QVERIFY(!rekeyed.out.contains("password\n") && !rekeyed.out.contains(QStringLiteral("新的")));
        // tool() still uses the password from before the rekey, which no longer opens the store.
        QCOMPARE(tool({"list", fixture.path()}).code, 1);
        QCOMPARE(toolWithPassword(QStringLiteral("新的 password"), {"list", fixture.path()}).out, before);
        // The data folder is left out because only files are listed. Nothing else may lie beside
        // the store, such as a second copy made for the rekey.
        QCOMPARE(QDir(fixture.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"data.edb"});
    }

    // A rekey killed at any moment leaves the old store or the new one, each whole.
    void killedRekeyLeavesOneWholeStore() {
        LibraryFixture fixture({.records = 30});
        const QString before = tool({"list", fixture.path()}).out;
        QElapsedTimer timing;
        timing.start();
        QCOMPARE(tool({"rekey", fixture.path()}, "second\n").code, 0);
        // A complete rekey bounds the random waits below, so that the kills fall across its whole
        // length.
        const int rekeyMs = int(timing.elapsed());
        QString password = "second";
        QRandomGenerator random(1213);
        // `password` holds the one that opens the store at the start of each round. Each round
        // tries to change it to a new one, so which of the two works tells whether the change took
        // place.
        for (int round = 0; round < 12; ++round) {
            const QString next = QStringLiteral("p%1").arg(round);
            QProcess rekey;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("PICTURE_STORE_PASSWORD", password);
            rekey.setProcessEnvironment(env);
            rekey.start(QStringLiteral(STORE_TOOL), {"rekey", fixture.path()});
            QVERIFY(rekey.waitForStarted());
            rekey.write((next + "\n").toUtf8());
            // The whole password and the end of the input are handed over before the wait, so the
            // time is spent on the rekey and not on waiting for input.
            rekey.closeWriteChannel();
            QTest::qWait(int(random.bounded(rekeyMs)));
            rekey.kill();
            rekey.waitForFinished();
            // If the new password gives the full listing, the rekey was complete before the kill.
            // Otherwise the old one must still give it; if neither does, the comparison below
            // fails.
            if (toolWithPassword(next, {"list", fixture.path()}).out == before)
                password = next;
            QCOMPARE(toolWithPassword(password, {"list", fixture.path()}).out, before);
        }
    }

    // A removal killed at any moment, then repaired, leaves the record with its file or neither; the
    // picture of a record that went is in the trash, not lost.
    void killedRemoveIsRepaired() {
        // The trash is found through XDG_DATA_HOME, so that variable has to be set for the tests.
        // What lay there before is remembered, since other tests put files into it too.
        const QDir trash(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash/files"));
        const QStringList trashedBefore = trash.entryList(QDir::Files);
        // One record goes while the time is measured and 13 remain. Twelve rounds take at most one
        // each, so record 1 exists in every round.
        LibraryFixture fixture({.records = 14});
        QElapsedTimer timing;
        timing.start();
        QCOMPARE(tool({"remove", fixture.path(), "1"}).code, 0);
        const int removeMs = int(timing.elapsed());
        int records = 13;
        QRandomGenerator random(2026);
        for (int round = 0; round < 12; ++round) {
            QProcess remove;
            remove.start(QStringLiteral(STORE_TOOL), {"remove", fixture.path(), "1"});
            QVERIFY(remove.waitForStarted());
            QTest::qWait(int(random.bounded(removeMs)));
            remove.kill();
            remove.waitForFinished();
            QCOMPARE(tool({"repair", fixture.path()}).code, 0);
            const Run checked = tool({"check", fixture.path()});
            QVERIFY2(checked.code == 0, qPrintable(checked.out));
            const int now = int(tool({"list", fixture.path()}).out.count(u'\n'));
            // Repair may complete the removal or leave the record in place, but a single run never
            // costs more than one record.
            QVERIFY(now == records || now == records - 1);
            records = now;
        }
        // The tool deletes the file of a removal it finishes; one cut short between the record and
        // the file leaves the file to the repair, which puts it in the trash, restorable to its place.
        QStringList trashedNow = trash.entryList(QDir::Files);
        for (const QString& name : trashedBefore)
            trashedNow.removeOne(name);
        // If 8 of the 13 records are left, 5 went in the killed rounds, so at most 5 files may
        // have been added to the trash. There may be fewer, as finished removals put none there.
        QVERIFY(trashedNow.size() <= 13 - records);
        for (const QString& name : trashedNow) {
            // The trash keeps a .trashinfo file for each entry, in the folder "info" beside
            // "files", with the place that the entry came from.
            QFile info(trash.filePath(QStringLiteral("../info/") + name + QStringLiteral(".trashinfo")));
            QVERIFY(info.open(QIODevice::ReadOnly));
            // The path is stored percent-encoded with its slashes left as they are, so the
            // expected text is encoded in the same way. Only the start is compared: the file came
            // from this library's data folder.
            QVERIFY(info.readAll().contains("\nPath=" + QUrl::toPercentEncoding(fixture.dataPath(), "/")));
        }
    }
};

// The class with Q_OBJECT stands in this source file and not in a header, so the code that moc
// makes for it has to be included after it.
QTEST_MAIN(TestStoreTool)
#include "TestStoreTool.moc"
