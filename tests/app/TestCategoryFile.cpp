/*
 * Checks how the window reads 配置.ini, the category file in the library's folder, and in what state
 * it leaves that file. The tests write the file into a fixture's folder first and then start a
 * WindowHarness on it, because the boxes are filled from the file at start. They look at the items
 * of the category boxes and, where the file must stay the same, compare its bytes from before and
 * after the run. The last test starts a separate process instead, so that it can be killed.
 */
#include "LibraryFixture.h"
#include "ReadOnlyLibrary.h"
#include "WindowHarness.h"
#include "library/settings/CategoryFile.h"
#include "library/settings/Gb18030.h"

#include <QLabel>
#include <QProcess>
#include <QStatusBar>
#include <QtTest>

#include <csignal>

namespace {

// Replaces the whole file with `text` in GB18030. The file is opened without text mode, so the
// \r\n in a test's string reaches the disk as written. A failed open ends just this helper:
// QVERIFY marks the test as failed, but its caller runs on.
void writeIni(const LibraryFixture& fixture, const QString& text) {
    QFile f(fixture.file(QStringLiteral("配置.ini")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(Gb18030::encode(text));
}

// A file that is missing or cannot be opened gives the same empty array as an empty file, so a
// test about the file being there has to ask QFile::exists.
QByteArray iniBytes(const LibraryFixture& fixture) {
    QFile f(fixture.file(QStringLiteral("配置.ini")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The form a category has in the boxes: its name without outer blanks, between seven blanks on
// each side.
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
        // An item's value is its category number, counted from 1 in the order of the file's
        // sections.
        QCOMPARE(ui.addCategoryBox->itemValueAt(0), 1);
        QCOMPARE(ui.addCategoryBox->itemValueAt(1), 2);
        QCOMPARE(ui.addCategoryBox->currentItem(), -1);
        QCOMPARE(ui.categoryViewBox->itemTexts(), (QStringList{QStringLiteral("     常用图片              "),
                                                       padded("风景"), padded("人物")}));
        // The favourites entry takes index 0 of this box, so 人物 moves from index 1 to index 2 but
        // keeps its value 2.
        QCOMPARE(ui.categoryViewBox->itemValueAt(2), 2);
        QCOMPARE(ui.categoryViewBox->currentItem(), 0);
        QVERIFY(QFile::exists(fixture.file(QStringLiteral("配置.ini"))));
    }

    // Categories as the file holds them are kept through a change and the next starts; a file
    // whose categories did not change is left as it is, whatever its form.
    void roundTripKeepsItemsAndPadding() {
        LibraryFixture fixture;
        writeIni(fixture, "[  Lake ]\r\n项目文本=  Lake \r\n[missing key]\r\nother=1\r\n");
        const QByteArray written = iniBytes(fixture);
        QStringList items;
        {
            WindowHarness harness(fixture.path());
            items = harness.ui().addCategoryBox->itemTexts();
            // A section without the 项目文本 key still makes an item: its name is empty, which leaves
            // the 7 + 7 = 14 blanks of the padding.
            QCOMPARE(items, (QStringList{padded("Lake"), QString(14, u' ')}));
            harness.window->close();
            QCOMPARE(iniBytes(fixture), written);
            harness.ui().categoryNameBox->writeText(QStringLiteral("河"));
            QTest::mouseClick(harness.ui().addCategoryButton, Qt::LeftButton);
            items.append(padded("河"));
        }
        // Read after the harness is gone, so it holds what the file is left with once the run is
        // over.
        const QByteArray saved = iniBytes(fixture);
        // The changed file holds the padded name, although the first one had `[  Lake ]`.
        QVERIFY(saved.startsWith("[       Lake       ]\r\n"));
        QVERIFY(!saved.contains("\n\n") && !saved.contains("\r\r"));
        // Two more runs, so that padding added anew at each load or save would show as longer
        // items or other bytes.
        for (int run = 0; run < 2; ++run) {
            WindowHarness harness(fixture.path());
            QCOMPARE(harness.ui().addCategoryBox->itemTexts(), items);
            harness.window->close();
            QCOMPARE(iniBytes(fixture), saved);
        }
    }

    // A library that may only be read says so at start, and is quit without a word about the
    // category file it could not have written.
    void readOnlyLibraryIsSaidAndQuitsQuietly() {
        LibraryFixture fixture({.records = 2});
        writeIni(fixture, "[风景]\r\n项目文本=风景\r\n");
        const QByteArray before = iniBytes(fixture);
        QStringList messages;
        QString notice;
        QStringList drawnUnderIt;
        int rows = 0;
        {
            // Declared before the harness and so destroyed after it: the folder is still read-only
            // while the window closes and goes.
            const ReadOnlyLibrary readOnly(fixture);
            WindowHarness harness(fixture.path(), true);
            notice = harness.ui().statusBar->currentMessage();
            // The notice is drawn alone: the status bar's panels are hidden under it.
            for (const QLabel* panel : harness.ui().statusBar->findChildren<QLabel*>())
                if (panel->isVisible())
                    drawnUnderIt.append(panel->text());
            rows = harness.library.pictures.RecordCount();
            harness.window->close();
            // Asks for as many messages as were shown at all, so an empty list means there was
            // none.
            messages = harness.lastMessages(int(harness.scripted.messages.shown.size()));
        }
        QCOMPARE(rows, 2);
        QCOMPARE(messages, QStringList());
        QCOMPARE(notice, QStringLiteral("这个图库只能读取：可以浏览、搜索和复制图片，不能添加、修改或删除"));
        QCOMPARE(drawnUnderIt, QStringList());
        QCOMPARE(iniBytes(fixture), before);
    }

    // Each header makes an item, but the text is looked up by section name, ignoring case and
    // outer blanks. The lookup for `[ cats ]` therefore ends at `[Cats]`, and `other` is not
    // shown.
    void sectionsEqualApartFromCaseAndBlanksReadTheFirst() {
        LibraryFixture fixture;
        writeIni(fixture, "[Cats]\r\n项目文本=Cats\r\n[ cats ]\r\n项目文本=other\r\n");
        WindowHarness harness(fixture.path());
        QCOMPARE(harness.ui().addCategoryBox->itemTexts(), (QStringList{padded("Cats"), padded("Cats")}));
    }

    // An empty file gives no items, and closing the window then removes the file.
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
        // The output is gathered over the polls, as STARTED may arrive in pieces. A program that
        // ends early also stops the wait, and the next check then fails with what it printed.
        QTRY_VERIFY_WITH_TIMEOUT((output += program.readAllStandardOutput()).contains("STARTED") ||
                                     program.state() != QProcess::Running,
                                 30000);
        QVERIFY2(program.state() == QProcess::Running, output.constData());
        ::kill(pid_t(program.processId()), SIGKILL);
        // SIGKILL cannot be caught, so no code of the program runs at its end. The bytes are
        // compared once the process is gone.
        QVERIFY(program.waitForFinished());
        QCOMPARE(iniBytes(fixture), before);
    }
};

QTEST_MAIN(TestCategoryFile)
#include "TestCategoryFile.moc"
