#include "LibraryFixture.h"
#include "WindowHarness.h"
#include "library/settings/CategoryFile.h"
#include "library/settings/Gb18030.h"

#include <QProcess>
#include <QtTest>

#include <csignal>

namespace {

void writeIni(const LibraryFixture& fixture, const QString& text) {
    QFile f(fixture.file(QStringLiteral("配置.ini")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(Gb18030::encode(text));
}

QByteArray iniBytes(const LibraryFixture& fixture) {
    QFile f(fixture.file(QStringLiteral("配置.ini")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString padded(const QString& name) {
    return QStringLiteral("       ") + name + QStringLiteral("       ");
}

} // namespace

class TestCategoryFile : public QObject {
    Q_OBJECT
  private slots:
    void loadsSectionsIntoBothBoxesAndKeepsTheFile() {
        LibraryFixture fixture;
        writeIni(fixture, "[风景]\r\n项目文本=风景\r\n[人物]\r\n项目文本=人物\r\n");
        WindowHarness harness(fixture.path());
        MainWindowControls& ui = harness.ui();
        QCOMPARE(ui.addCategoryBox->itemTexts(), (QStringList{padded("风景"), padded("人物")}));
        QCOMPARE(ui.addCategoryBox->itemValueAt(0), 1);
        QCOMPARE(ui.addCategoryBox->itemValueAt(1), 2);
        QCOMPARE(ui.addCategoryBox->currentItem(), -1);
        QCOMPARE(ui.categoryViewBox->itemTexts(), (QStringList{QStringLiteral("     常用图片              "),
                                                       padded("风景"), padded("人物")}));
        QCOMPARE(ui.categoryViewBox->itemValueAt(2), 2);
        QCOMPARE(ui.categoryViewBox->currentItem(), 0);
        QVERIFY(QFile::exists(fixture.file(QStringLiteral("配置.ini"))));
    }

    void roundTripKeepsItemsAndPadding() {
        LibraryFixture fixture;
        writeIni(fixture, "[  Lake ]\r\n项目文本=  Lake \r\n[missing key]\r\nother=1\r\n");
        QStringList first;
        {
            WindowHarness harness(fixture.path());
            first = harness.ui().addCategoryBox->itemTexts();
            QCOMPARE(first, (QStringList{padded("Lake"), QString(14, u' ')}));
            harness.window->close();
        }
        const QByteArray saved = iniBytes(fixture);
        QVERIFY(saved.startsWith("[       Lake       ]\r\n"));
        QVERIFY(!saved.contains("\n\n") && !saved.contains("\r\r"));
        for (int run = 0; run < 2; ++run) {
            WindowHarness harness(fixture.path());
            QCOMPARE(harness.ui().addCategoryBox->itemTexts(), first);
            harness.window->close();
            QCOMPARE(iniBytes(fixture), saved);
        }
    }

    void sectionsEqualApartFromCaseAndBlanksReadTheFirst() {
        LibraryFixture fixture;
        writeIni(fixture, "[Cats]\r\n项目文本=Cats\r\n[ cats ]\r\n项目文本=other\r\n");
        WindowHarness harness(fixture.path());
        QCOMPARE(harness.ui().addCategoryBox->itemTexts(), (QStringList{padded("Cats"), padded("Cats")}));
    }

    void noCategoriesLeaveNoFile() {
        LibraryFixture fixture;
        writeIni(fixture, "");
        WindowHarness harness(fixture.path());
        QCOMPARE(harness.ui().addCategoryBox->count(), 0);
        harness.window->close();
        QVERIFY(!QFile::exists(fixture.file(QStringLiteral("配置.ini"))));
    }

    void killedProgramLosesNoCategory() {
        LibraryFixture fixture({.records = 2});
        writeIni(fixture, "[风景]\r\n项目文本=风景\r\n");
        const QByteArray before = iniBytes(fixture);
        QProcess program;
        program.start(QStringLiteral(SCRIPTED_PROGRAM), {fixture.path()});
        QVERIFY(program.waitForStarted());
        QByteArray output;
        QTRY_VERIFY_WITH_TIMEOUT((output += program.readAllStandardOutput()).contains("STARTED") ||
                                     program.state() != QProcess::Running,
                                 30000);
        QVERIFY2(program.state() == QProcess::Running, output.constData());
        ::kill(pid_t(program.processId()), SIGKILL);
        QVERIFY(program.waitForFinished());
        QCOMPARE(iniBytes(fixture), before);
    }
};

QTEST_MAIN(TestCategoryFile)
#include "TestCategoryFile.moc"
