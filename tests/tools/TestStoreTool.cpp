#include "CategoryFile.h"
#include "LibraryFixture.h"
#include "CsvReader.h"
#include "LibraryTool.h"

#include <QProcess>
#include <QtTest>

namespace {

struct Run {
    int code;
    QString out, err;
};

Run tool(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(STORE_TOOL), arguments);
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

class TestStoreTool : public QObject {
    Q_OBJECT
  private:
    QTemporaryDir m_dir;

  private slots:
    void initImportListCheckRoundTrip() {
        const QString library = m_dir.filePath("library");
        const QString pictures = m_dir.filePath("pictures");
        QVERIFY(QDir().mkpath(pictures + "/sub"));
        for (const char* name : {"b10.png", "b2.JPG", "a.jpeg"})
            QVERIFY(LibraryFixture::writePicture(pictures + "/" + name));
        QVERIFY(LibraryFixture::writePicture(pictures + "/sub/ignored.png"));
        QFile(pictures + "/notes.txt").open(QIODevice::WriteOnly);
        QFile csv(m_dir.filePath("d.csv"));
        QVERIFY(csv.open(QIODevice::WriteOnly));
        csv.write("b2.JPG,\"夕阳, 海边\"\na.jpeg,\"他说\"\"好\"\"\"\n");
        csv.close();

        QCOMPARE(tool({"init", library}).code, 0);
        QVERIFY(QFile::exists(library + "/data.edb"));
        const Run again = tool({"init", library});
        QCOMPARE(again.code, 1);
        QVERIFY(again.err.contains("exists"));

        // The sub-folder and the text file are said and skipped (exit code 1); the pictures come in.
        const Run imported = tool({"import", library, pictures, "--category", "2", "--descriptions", csv.fileName()});
        QCOMPARE(imported.code, 1);
        QVERIFY(imported.err.contains("skipped sub") && imported.err.contains("skipped notes.txt"));
        const Run listed = tool({"list", library, "--csv"});
        QCOMPARE(listed.code, 0);
        QCOMPARE(listed.out, QStringLiteral("serial,file_name,category,description,favourite\n"
                                            "1,1.jpeg,2,\"他说\"\"好\"\"\",false\n"
                                            "2,2.png,2,b10,false\n"
                                            "3,3.JPG,2,\"夕阳, 海边\",false\n"));
        QVERIFY(QFile::exists(library + "/data/3.JPG"));

        QCOMPARE(tool({"check", library}).code, 0);
        QFile::remove(library + "/data/2.png");
        QFile(library + "/data/stray.png").open(QIODevice::WriteOnly);
        const Run checked = tool({"check", library});
        QCOMPARE(checked.code, 1);
        QVERIFY(checked.out.contains("record 2: picture file \"2.png\" is missing"));
        QVERIFY(checked.out.contains("data/stray.png belongs to no record"));
    }

    void clearErrors() {
        const Run missing = tool({"list", m_dir.filePath("nowhere")});
        QCOMPARE(missing.code, 1);
        QVERIFY(missing.err.contains("no library folder"));

        LibraryFixture fixture({.records = 1});
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PICTURE_STORE_PASSWORD", "wrong");
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(STORE_TOOL), {"list", fixture.path()});
        QVERIFY(process.waitForFinished());
        QCOMPARE(process.exitCode(), 1);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QVERIFY(err.contains(QStringLiteral("密码错误或文件已损坏")));
        QVERIFY(!err.contains("wrong"));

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
        for (const auto& [command, folder] :
             {std::pair{"init", library}, std::pair{"list", existing.path()}}) {
            QProcess process;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("PICTURE_STORE_PASSWORD", "");
            process.setProcessEnvironment(env);
            process.start(QStringLiteral(STORE_TOOL), {command, folder});
            QVERIFY(process.waitForFinished());
            QCOMPARE(process.exitCode(), 1);
            const QString err = QString::fromUtf8(process.readAllStandardError());
            QVERIFY2(err.contains(QStringLiteral("PICTURE_STORE_PASSWORD 是空的")), qPrintable(err));
        }
        QVERIFY(!QFile::exists(library + "/data.edb"));
        QCOMPARE(tool({"init", library}).code, 0);
    }

    // An import killed at any moment, then repaired, leaves every record with its file and
    // every file with its record.
    void killedImportIsRepaired() {
        const QString pictures = m_dir.filePath("many");
        QVERIFY(QDir().mkpath(pictures));
        for (int i = 0; i < 200; ++i)
            QVERIFY(LibraryFixture::writePicture(pictures +
                                                 QStringLiteral("/p%1.png").arg(i, 3, 10, QChar(u'0'))));
        QRandomGenerator random(20261213);
        QElapsedTimer whole;
        whole.start();
        QCOMPARE(tool({"init", m_dir.filePath("timing")}).code, 0);
        QCOMPARE(tool({"import", m_dir.filePath("timing"), pictures}).code, 0);
        const int importMs = int(whole.elapsed());
        for (int round = 0; round < 12; ++round) {
            const QString library = m_dir.filePath(QStringLiteral("killed%1").arg(round));
            QCOMPARE(tool({"init", library}).code, 0);
            QProcess import;
            import.start(QStringLiteral(STORE_TOOL), {"import", library, pictures});
            QVERIFY(import.waitForStarted());
            QTest::qWait(int(random.bounded(importMs)));
            import.kill();
            import.waitForFinished();
            const Run repaired = tool({"repair", library});
            QCOMPARE(repaired.code, 0);
            const Run checked = tool({"check", library});
            QVERIFY2(checked.code == 0, qPrintable(repaired.out + checked.out));
        }
    }

    void repairAndCheckTellLeftovers() {
        LibraryFixture fixture({.records = 2});
        QVERIFY(QFile::rename(fixture.dataPath() + "2.png", fixture.dataPath() + ".adding-2.png"));
        QVERIFY(LibraryFixture::writePicture(fixture.dataPath() + ".adding-3.png"));
        const Run checked = tool({"check", fixture.path()});
        QCOMPARE(checked.code, 1);
        QVERIFY(checked.out.contains("file data/.adding-3.png is left from an add that was cut short"));
        const Run repaired = tool({"repair", fixture.path()});
        QCOMPARE(repaired.code, 0);
        QVERIFY(repaired.out.contains("moved data/.adding-2.png to data/2.png"));
        QVERIFY(repaired.out.contains("removed data/.adding-3.png"));
        QCOMPARE(tool({"check", fixture.path()}).code, 0);
        QCOMPARE(tool({"repair", fixture.path()}).out, QStringLiteral("nothing to repair\n"));
    }

    void importStopsAtCapacity() {
        LibraryFixture fixture({.records = 1});
        for (int i = 0; i < 996; ++i) // with 001.jpg and 1.png: 998 files
            QFile(fixture.dataPath() + QString::number(1000 + i)).open(QIODevice::WriteOnly);
        const QString pictures = m_dir.filePath("more");
        QVERIFY(QDir().mkpath(pictures));
        for (const char* name : {"x.png", "y.png", "z.png"})
            QVERIFY(LibraryFixture::writePicture(pictures + "/" + name));
        const Run run = tool({"import", fixture.path(), pictures});
        QCOMPARE(run.code, 1);
        QVERIFY(run.err.contains("999 files"));
        QCOMPARE(tool({"list", fixture.path()}).out.count('\n'), 2);
    }

    void demoLibraryIsComplete() {
        const QString library = m_dir.filePath("demo");
        QCOMPARE(tool({"demo", library}).code, 0);
        QCOMPARE(tool({"check", library}).code, 0);
        const QStringList categories = CategoryFile::load(library + "/配置.ini");
        QCOMPARE(categories.size(), 3);
        QVERIFY(QFile::exists(library + "/data/001.jpg"));
        const QString listed = tool({"list", library}).out;
        QCOMPARE(listed.count('\n'), 40);
        QVERIFY(listed.contains("true"));
    }

    void csvRecords_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<QStringList>>("records");
        QTest::addColumn<QStringList>("problems");
        QTest::newRow("plain") << "a,b\nc,d\n" << QList<QStringList>{{"a", "b"}, {"c", "d"}} << QStringList{};
        QTest::newRow("crlf") << "a,b\r\nc,d" << QList<QStringList>{{"a", "b"}, {"c", "d"}} << QStringList{};
        QTest::newRow("quoted comma and quote")
            << "\"a,b\",\"他说\"\"好\"\"\"" << QList<QStringList>{{"a,b", "他说\"好\""}} << QStringList{};
        QTest::newRow("line break inside quotes")
            << "x.jpg,\"两行\r\n描述\"\ny.jpg,z" << QList<QStringList>{{"x.jpg", "两行\r\n描述"}, {"y.jpg", "z"}}
            << QStringList{};
        QTest::newRow("text after a closing quote")
            << "a,b\n\"c\"d,e\nf,g" << QList<QStringList>{{"a", "b"}, {"f", "g"}}
            << QStringList{"line 2: text after the closing quote of a field"};
        QTest::newRow("quote left open")
            << "a,b\nc,\"open\nstill" << QList<QStringList>{{"a", "b"}}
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
        for (const QStringList& record : records)
            for (const QString& field : record) {
                QStringList none;
                QCOMPARE(CsvReader::parse(CsvReader::field(field), &none).value(0).fields, QStringList{field});
            }
    }

    // What import does not take is said, a line each, and the rest imported.
    void importSaysWhatItSkips() {
        LibraryFixture fixture({.records = 1});
        const QString pictures = m_dir.filePath("mixed");
        QVERIFY(QDir().mkpath(pictures + "/holiday"));
        QVERIFY(LibraryFixture::writePicture(pictures + "/good.png"));
        QFile(pictures + "/notes.txt").open(QIODevice::WriteOnly);
        QFile fake(pictures + "/fake.jpg");
        QVERIFY(fake.open(QIODevice::WriteOnly) && fake.write("not a picture") > 0);
        fake.close();
        const Run run = tool({"import", fixture.path(), pictures});
        QCOMPARE(run.code, 1);
        QVERIFY2(run.err.contains("skipped fake.jpg: its picture header does not parse"), qPrintable(run.err));
        QVERIFY(run.err.contains("skipped holiday: a folder"));
        QVERIFY(run.err.contains("skipped notes.txt: not a picture of an accepted type"));
        QVERIFY(run.err.contains("3 entries of"));
        QCOMPARE(tool({"list", fixture.path()}).out.count('\n'), 2);

        QFile csv(m_dir.filePath("bad.csv"));
        QVERIFY(csv.open(QIODevice::WriteOnly));
        csv.write("good.png,\"fine\"\n\"broken\"x,y\n");
        csv.close();
        const Run refused = tool({"import", fixture.path(), pictures, "--descriptions", csv.fileName()});
        QCOMPARE(refused.code, 1);
        QVERIFY(refused.err.contains("line 2: text after the closing quote"));
        QCOMPARE(tool({"list", fixture.path()}).out.count('\n'), 2); // nothing imported
    }
};

QTEST_GUILESS_MAIN(TestStoreTool)
#include "TestStoreTool.moc"
