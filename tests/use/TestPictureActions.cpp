#include "LibraryFixture.h"
#include "WindowHarness.h"
#include "library/store/PictureStore.h"
#include "library/store/StorePassword.h"

#include <QKeyEvent>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include <csignal>

namespace {

// Records 1..5 with pictures told apart by their sizes: record k's is (10 + k) x 6.
QSize sizeOf(int record) {
    return QSize(10 + record, 6);
}

std::unique_ptr<LibraryFixture> fiveDistinctPictures() {
    auto fixture = std::make_unique<LibraryFixture>(LibraryFixture::Options{.records = 5});
    for (int n = 1; n <= 5; ++n)
        LibraryFixture::writePicture(fixture->dataPath() + QString::number(n) + ".png", sizeOf(n).width(),
                                     sizeOf(n).height());
    return fixture;
}

void press(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

class TestPictureActions : public QObject {
    Q_OBJECT
  private slots:
    // Ctrl+C on a row or on the preview puts that record's whole picture and its file on the
    // clipboard.
    void copiesThePictureAndItsFile() {
        const auto fixture = fiveDistinctPictures();
        WindowHarness harness(fixture->path());
        MainWindowControls& ui = harness.ui();
        ui.recordList->setCurrentRowIndex(2);
        press(ui.recordList, Qt::Key_C, Qt::ControlModifier);
        QTRY_COMPARE(harness.scripted.clipboard.pictures.size(), 1);
        QCOMPARE(harness.scripted.clipboard.pictures[0].picture.size(), sizeOf(3));
        QCOMPARE(harness.scripted.clipboard.pictures[0].path, fixture->dataPath() + "3.png");

        ui.recordList->setCurrentRowIndex(3);
        press(ui.pictureBox, Qt::Key_C, Qt::ControlModifier);
        QTRY_COMPARE(harness.scripted.clipboard.pictures.size(), 2);
        QCOMPARE(harness.scripted.clipboard.pictures.last().picture.size(), sizeOf(4));
        QCOMPARE(harness.scripted.messages.shown.size(), 0);

        // The menu's 复制图片 puts the picture there alone.
        harness.window->pictureActions().copyPicture(5, {}, PictureActions::CopyForms::PictureOnly);
        QTRY_COMPARE(harness.scripted.clipboard.pictures.size(), 3);
        QCOMPARE(harness.scripted.clipboard.pictures.last().picture.size(), sizeOf(5));
        QCOMPARE(harness.scripted.clipboard.pictures.last().path, QString());
    }

    // Gestures that cannot work say so and change nothing.
    void refusesWithoutAPictureFile() {
        const auto fixture = fiveDistinctPictures();
        QVERIFY(QFile::remove(fixture->dataPath() + "2.png"));
        WindowHarness harness(fixture->path());
        MainWindowControls& ui = harness.ui();
        ui.recordList->setCurrentRowIndex(1);
        press(ui.recordList, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(harness.scripted.clipboard.pictures.size(), 0);
        QVERIFY(harness.lastMessages().join("").contains("2.png"));
        QVERIFY(harness.scripted.clipboard.texts.isEmpty());
        QVERIFY(harness.scripted.addresses.opened.isEmpty());
    }

    // 删除图片 on record 2 of 5, answered No and then Yes: the later records move down one place,
    // the list, the counts, the search and the preview follow at once, the file is in the trash.
    void deleteRemovesTheRecordAndTrashesItsPicture() {
        const auto fixture = fiveDistinctPictures();
        WindowHarness harness(fixture->path());
        MainWindowControls& ui = harness.ui();
        const QString thirdDescription = LibraryFixture::descriptionOf(3);
        ui.recordList->setCurrentRowIndex(1);
        harness.scripted.messages.answers = {MessageBoxService::Answer::No};
        press(ui.recordList, Qt::Key_Delete);
        QCOMPARE(harness.library.pictures.RecordCount(), 5);
        QVERIFY(harness.scripted.messages.shown.last().text.contains(LibraryFixture::descriptionOf(2)));
        QCOMPARE(harness.scripted.messages.shown.last().style, MessageBoxService::Style::RiskyQuestion);

        harness.scripted.messages.answers = {MessageBoxService::Answer::Yes};
        press(ui.recordList, Qt::Key_Delete);
        QCOMPARE(harness.library.pictures.RecordCount(), 4);
        QCOMPARE(ui.recordCountLabel->text(), QStringLiteral("4"));
        QCOMPARE(harness.column(0), (QStringList{"1", "2", "3", "4"}));
        QCOMPARE(harness.column(1)[1], thirdDescription);
        QCOMPARE(ui.previewSerialLabel->text(), QStringLiteral("2"));
        QCOMPARE(ui.previewDescriptionLabel->text(), thirdDescription);
        QCOMPARE(drawnPicture(*ui.pictureBox).size(), sizeOf(3));
        QVERIFY(!QFile::exists(fixture->dataPath() + "2.png"));
        const QString trash = qEnvironmentVariable("XDG_DATA_HOME") + "/Trash/";
        bool trashed = false;
        for (const QFileInfo& info : QDir(trash + "info").entryInfoList({"*.trashinfo"})) {
            QFile file(info.filePath());
            trashed |= file.open(QIODevice::ReadOnly) &&
                       file.readAll().contains("Path=" +
                                               QUrl::toPercentEncoding(fixture->dataPath() + "2.png", "/"));
        }
        QVERIFY(trashed);

        // The search finds the moved record under its new number.
        ui.searchBox->setFocus();
        ui.searchBox->writeText(thirdDescription);
        QTRY_COMPARE(harness.column(0), QStringList{"2"});

        // Deleting the last record shows the one before it.
        ui.recordList->setCurrentRowIndex(0);
        harness.scripted.messages.answers = {MessageBoxService::Answer::Yes};
        ui.recordNumberBox->writeText("4");
        ui.jumpToRecordButton->click();
        press(ui.recordList, Qt::Key_Delete);
        QCOMPARE(harness.library.pictures.RecordCount(), 3);
        QCOMPARE(ui.previewSerialLabel->text(), QStringLiteral("3"));

        PictureStore store;
        QVERIFY(store.open(fixture->storePath(), storePassword()));
        QCOMPARE(store.readTextColumn(1), (QStringList{"1", "2", "3"}));
    }

    // Deletes are taken back, the last first: each record returns to its number with its fields
    // and its picture out of the trash, the records after it moving back up. One whose picture has
    // left the trash is said, and changes nothing.
    void deletesAreUndoneLastFirst() {
        const auto fixture = fiveDistinctPictures();
        QVERIFY(fixture->describe({{2, QStringLiteral("二号")}, {4, QStringLiteral("四号")}}));
        WindowHarness harness(fixture->path());
        MainWindowControls& ui = harness.ui();
        PictureLibrary& pictures = harness.library.pictures;
        QVERIFY(pictures.setFavourite(2, true, nullptr) && pictures.setCategory(2, "3", nullptr));
        QPushButton* undo = nullptr;
        for (QPushButton* button : harness.window->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("撤销删除"))
                undo = button;
        const auto deleteRecord = [&](int n) {
            ui.recordList->setCurrentRowIndex(n - 1);
            harness.scripted.messages.answers = {MessageBoxService::Answer::Yes};
            press(ui.recordList, Qt::Key_Delete);
        };
        deleteRecord(4);
        deleteRecord(2);
        QCOMPARE(pictures.RecordCount(), 3);
        QVERIFY(undo && !undo->isHidden() && undo->text() == QStringLiteral("撤销删除"));

        undo->click();
        QCOMPARE(pictures.RecordCount(), 4);
        QCOMPARE(pictures.description(2), QStringLiteral("二号"));
        QVERIFY(pictures.favourite(2));
        QCOMPARE(pictures.category(2), QStringLiteral("3"));
        QCOMPARE(pictures.fileName(2), QStringLiteral("2.png"));
        QCOMPARE(ui.previewSerialLabel->text(), QStringLiteral("2"));
        QCOMPARE(drawnPicture(*ui.pictureBox).size(), sizeOf(2));
        QVERIFY(!undo->isHidden()); // one more to undo

        // The next one back, by Ctrl+Z on the list.
        press(ui.recordList, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(undo->isHidden());
        QCOMPARE(pictures.RecordCount(), 5);
        QCOMPARE(pictures.description(4), QStringLiteral("四号"));
        QCOMPARE(harness.column(0), (QStringList{"1", "2", "3", "4", "5"}));
        for (int n = 1; n <= 5; ++n)
            QVERIFY(QFile::exists(fixture->dataPath() + QString::number(n) + ".png"));
        PictureStore store;
        QVERIFY(store.open(fixture->storePath(), storePassword()));
        QCOMPARE(store.readTextColumn(1), (QStringList{"1", "2", "3", "4", "5"}));
        QCOMPARE(store.readTextColumn(2), (QStringList{"1.png", "2.png", "3.png", "4.png", "5.png"}));
        store.close();

        // Nothing more to take back; a picture emptied from the trash cannot come back.
        harness.window->pictureActions().undoDelete();
        QCOMPARE(pictures.RecordCount(), 5);
        deleteRecord(5);
        const QString trash = qEnvironmentVariable("XDG_DATA_HOME") + "/Trash/files/";
        for (const QFileInfo& trashed : QDir(trash).entryInfoList({"5*.png"}, QDir::Files))
            QVERIFY(QFile::remove(trashed.filePath()));
        const qsizetype messages = harness.scripted.messages.shown.size();
        harness.window->pictureActions().undoDelete();
        QCOMPARE(pictures.RecordCount(), 4);
        QCOMPARE(harness.scripted.messages.shown.size(), messages + 1);
        QVERIFY(harness.lastMessages()[0].startsWith(QStringLiteral("删除的图片没有恢复：回收站里已经没有这个文件了")));
    }

    // A deleted picture that the desktop puts back from the trash is offered back as its record at
    // the next start: Yes brings the record back at its number, No leaves the file a stray and
    // is not asked again.
    void pictureBackFromTheTrashIsOfferedItsRecord_data() {
        QTest::addColumn<bool>("agree");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void pictureBackFromTheTrashIsOfferedItsRecord() {
        QFETCH(bool, agree);
        const auto fixture = fiveDistinctPictures();
        QVERIFY(fixture->describe({{3, QStringLiteral("三号")}}));
        PictureFiling::RemovedPicture removed;
        {
            WindowHarness harness(fixture->path());
            QString problem;
            QVERIFY(harness.library.pictures.removePicture(3, &problem, &removed));
            QVERIFY(!removed.trashed.file.isEmpty());
        }
        // The file manager's restore: the file back where it was, its entry gone.
        QVERIFY(QFile::rename(removed.trashed.file, fixture->dataPath() + "3.png"));
        QVERIFY(QFile::remove(removed.trashed.info));
        {
            WindowHarness harness(fixture->path(), false, [agree](ScriptedServices& scripted) {
                scripted.messages.answers = {agree ? MessageBoxService::Answer::Yes : MessageBoxService::Answer::No};
            });
            QCOMPARE(harness.scripted.messages.shown.size(), 1);
            QVERIFY2(harness.lastMessages()[0].contains(QStringLiteral("恢复为第3张图片（描述：三号）")),
                     qPrintable(harness.lastMessages()[0]));
            const PictureLibrary& pictures = harness.library.pictures;
            QCOMPARE(pictures.RecordCount(), agree ? 5 : 4);
            QCOMPARE(pictures.fileName(3), agree ? QStringLiteral("3.png") : QStringLiteral("4.png"));
            QCOMPARE(pictures.description(3), agree ? QStringLiteral("三号") : LibraryFixture::descriptionOf(4));
            QVERIFY(QFile::exists(fixture->dataPath() + "3.png"));
        }
        WindowHarness again(fixture->path());
        QCOMPARE(again.scripted.messages.shown.size(), 0);
    }

    // A delete killed at any moment leaves, after the next start, consecutive records that each
    // have their file, no file set aside, and every picture either in the library or in the trash.
    void killedDeleteLosesNoPicture_data() {
        QTest::addColumn<int>("killAfterMs");
        for (int ms : {0, 2, 5, 10, 20, 40})
            QTest::addRow("%d ms", ms) << ms;
    }
    void killedDeleteLosesNoPicture() {
        QFETCH(int, killAfterMs);
        constexpr int kRecords = 20;
        LibraryFixture fixture({.records = kRecords});
        QProcess remover;
        remover.start(QStringLiteral(REMOVE_LOOP), {fixture.path()});
        QVERIFY(remover.waitForStarted());
        QVERIFY(remover.waitForReadyRead(10000)); // the first delete is done: the store is open
        QTest::qWait(killAfterMs);
        ::kill(pid_t(remover.processId()), SIGKILL);
        QVERIFY(remover.waitForFinished());

        WindowHarness harness(fixture.path()); // start-up settles an interrupted delete
        const PictureLibrary& pictures = harness.library.pictures;
        const QStringList files = QDir(fixture.dataPath()).entryList(QDir::Files | QDir::Hidden);
        for (const QString& name : files)
            QVERIFY2(!name.startsWith('.'), qPrintable(name));
        for (int n = 1; n <= pictures.RecordCount(); ++n) {
            QCOMPARE(pictures.serial(n), QString::number(n));
            QVERIFY2(files.contains(pictures.fileName(n)), qPrintable(pictures.fileName(n)));
        }
        int trashed = 0;
        const QString trash = qEnvironmentVariable("XDG_DATA_HOME") + "/Trash/";
        const QByteArray ours = "Path=" + QUrl::toPercentEncoding(fixture.dataPath(), "/");
        for (const QFileInfo& info : QDir(trash + "info").entryInfoList({"*.trashinfo"})) {
            QFile file(info.filePath());
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(ours)) {
                ++trashed;
                QVERIFY(QFile::exists(trash + "files/" + info.completeBaseName()));
            }
        }
        QCOMPARE(int(files.size()) - 1 + trashed, kRecords); // 001.jpg is no record's
        QCOMPARE(pictures.RecordCount() + trashed, kRecords);
    }

    // The menu's entries reach the desktop's services for the record they were opened on.
    void menuEntriesReachTheDesktop() {
        const auto fixture = fiveDistinctPictures();
        WindowHarness harness(fixture->path());
        PictureActions& actions = harness.window->pictureActions();
        const QString path = fixture->dataPath() + "3.png";
        actions.copyFilePath(3);
        QCOMPARE(harness.scripted.clipboard.texts, QStringList{path});
        actions.openFolder(3);
        QCOMPARE(harness.scripted.addresses.shownInFolder, QStringList{path});
        actions.openWithOtherProgram(3);
        QCOMPARE(harness.scripted.addresses.opened, QStringList{QUrl::fromLocalFile(path).toString()});
        actions.setFavourite(3, true);
        QVERIFY(harness.library.pictures.favourite(3));
        actions.setFavourite(3, false);
        QVERIFY(!harness.library.pictures.favourite(3));
        // No record, nothing done.
        actions.openFolder(0);
        QCOMPARE(harness.scripted.addresses.shownInFolder.size(), 1);
        QCOMPARE(harness.scripted.messages.shown.size(), 1);
    }
};

QTEST_MAIN(TestPictureActions)
#include "TestPictureActions.moc"
