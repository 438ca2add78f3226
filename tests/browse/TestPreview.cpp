#include "LibraryFixture.h"
#include "WindowHarness.h"

#include "app/controls/PictureBox.h"
#include "browse/FullScreenView.h"
#include "library/files/FileOps.h"
#include "library/settings/CategoryFile.h"

#include <mutex>
#include <optional>

#include <QtTest>

// The files read while it lasts, with the number of times each was read.
class FileReads {
  public:
    FileReads() {
        FileOps::setReadObserver([this](const QString& path) {
            const std::lock_guard lock(m_mutex);
            m_paths.append(path);
        });
    }
    ~FileReads() { FileOps::setReadObserver(nullptr); }
    FileReads(const FileReads&) = delete;
    FileReads& operator=(const FileReads&) = delete;

    qsizetype of(const QString& path) const {
        const std::lock_guard lock(m_mutex);
        return m_paths.count(path);
    }

  private:
    mutable std::mutex m_mutex;
    QStringList m_paths;
};

class TestPreview : public QObject {
    Q_OBJECT
  private:
    // Once the window is shown, the picker's thumbnails and the pictures' fingerprints are made
    // from the files: the reads counted begin after that.
    static bool thumbnailsMade(WindowHarness& harness) {
        // Made at the lowest priority: on a busy machine they wait for everything else.
        return QTest::qWaitFor(
            [&] {
                return harness.window->pickingPictures().thumbnails().upToDate() &&
                       harness.window->pictureFingerprints().upToDate();
            },
            60000);
    }
    static void showRecordInPreview(WindowHarness& harness, int record) {
        harness.ui().recordNumberBox->writeText(QString::number(record));
        harness.ui().jumpToRecordButton->click();
        QCOMPARE(harness.ui().previewSerialLabel->text(), QString::number(record));
    }

  private slots:
    void choosingARowShowsItsRecord() {
        WindowHarness harness(LibraryFixture::shared(65).path());
        MainWindowControls& ui = harness.ui();
        ui.recordList->setCurrentRowIndex(4);
        QCOMPARE(ui.previewSerialLabel->text(), QStringLiteral("5"));
        QCOMPARE(ui.previewRealNameLabel->text(), QStringLiteral("5.png"));
        QCOMPARE(ui.previewFileNameLabel->text(), QStringLiteral("5.png"));
        QCOMPARE(ui.previewDescriptionLabel->text(), LibraryFixture::descriptionOf(5));
        QCOMPARE(ui.previewCategoryLabel->text(), QStringLiteral("3"));
        QCOMPARE(drawnPicture(*ui.pictureBox).size(), QSize(8, 6));
        QCOMPARE(harness.library.browsing.currentPage(), 1);
    }

    // The captions over the picture: the category by its name, and text that can be read on a
    // picture of its own colour (a white ring around it), inside the picture's frame.
    void captionsNameTheCategoryAndCanBeReadOnAnyPicture() {
        LibraryFixture fixture({.records = 2});
        QStringList categories;
        for (const char* name : {"风景", "人物", "动物"})
            categories.append(CategoryFile::padded(QString::fromUtf8(name)));
        QVERIFY(CategoryFile::save(fixture.file(QStringLiteral("配置.ini")), categories));
        QImage red(748, 504, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(fixture.dataPath() + "2.png"));
        WindowHarness harness(fixture.path(), true);
        MainWindowControls& ui = harness.ui();
        showRecordInPreview(harness, 2);
        QCOMPARE(ui.previewCategoryLabel->text(), QStringLiteral("动物")); // record 2 is of category 3
        QCOMPARE(drawnPicture(*ui.pictureBox).size(), QSize(374, 252));
        const QImage box = ui.pictureBox->grab().toImage();
        const QRect inside = ui.pictureBox->contentsRect();
        for (QLabel* caption : {ui.previewSerialLabel, ui.previewCategoryLabel, ui.previewDescriptionLabel})
            QVERIFY2(inside.contains(caption->geometry()), qPrintable(caption->objectName()));
        int white = 0;
        const QRect description = ui.previewDescriptionLabel->geometry();
        for (int y = description.top(); y <= description.bottom(); ++y)
            for (int x = description.left(); x <= description.right(); ++x)
                white += box.pixelColor(x, y).lightness() > 240;
        QVERIFY2(white > 50, qPrintable(QString::number(white)));
        // Renaming the category renames it over the picture.
        ui.categoryViewBox->setCurrentItem(3);
        ui.modifyCategoriesCheckBox->setChecked(true);
        ui.categoryNameBox->writeText(QStringLiteral("山水"));
        ui.renameCategoryButton->click();
        QCOMPARE(ui.previewCategoryLabel->text(), QStringLiteral("山水"));
    }

    void stepsAcrossPageBoundaries_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("firstRow");
        QTest::addColumn<int>("currentRow");
        QTest::newRow("30 to 31") << 30 << true << 31 << 31 << 0;
        QTest::newRow("31 back to 30") << 31 << false << 30 << 1 << 29;
        QTest::newRow("64 to 65") << 64 << true << 65 << 61 << 4;
        QTest::newRow("65 is the end") << 65 << true << 65 << 61 << 4;
        QTest::newRow("1 is the start") << 1 << false << 1 << 1 << 0;
    }
    void stepsAcrossPageBoundaries() {
        QFETCH(int, from);
        QFETCH(bool, forward);
        QFETCH(int, shown);
        QFETCH(int, firstRow);
        QFETCH(int, currentRow);
        WindowHarness harness(LibraryFixture::shared(65).path(), true);
        QVERIFY(QTest::qWaitForWindowExposed(harness.window.get()));
        MainWindowControls& ui = harness.ui();
        showRecordInPreview(harness, from);
        ui.hitCountCaption->show();
        ui.categoryViewBox->insertValueItem(1, "x", 1);
        ui.categoryViewBox->setCurrentItem(1);
        ui.nextPictureButton->setFocus();
        QTest::keyClick(ui.nextPictureButton, forward ? Qt::Key_Right : Qt::Key_Left);
        QCOMPARE(ui.previewSerialLabel->text(), QString::number(shown));
        QCOMPARE(ui.previewRealNameLabel->text(), QString::number(shown) + ".png");
        QCOMPARE(ui.recordList->cell(0, 0), QString::number(firstRow));
        QCOMPARE(ui.recordList->currentRowIndex(), currentRow);
        QCOMPARE(harness.library.browsing.currentPage(), (shown + 29) / 30);
        QCOMPARE(harness.scripted.messages.shown.size(), 0);
        if (shown != from) {
            QVERIFY(ui.recordList->hasFocus());
            QVERIFY(ui.hitCountCaption->isHidden());
            QCOMPARE(ui.categoryViewBox->currentItem(), 0);
        }
    }

    void everyTriggerSteps() {
        WindowHarness harness(LibraryFixture::shared(65).path(), true);
        MainWindowControls& ui = harness.ui();
        QTRY_COMPARE(harness.scripted.hotKeys.grabbed.size(), 2);
        ui.nextPictureButton->click();
        QCOMPARE(ui.previewSerialLabel->text(), QStringLiteral("2"));
        harness.scripted.hotKeys.press();
        QCOMPARE(ui.previewSerialLabel->text(), QStringLiteral("3"));
        QTest::mouseClick(ui.pictureBox, Qt::LeftButton);
        QCOMPARE(ui.previewSerialLabel->text(), QStringLiteral("4"));
        ui.previousPictureButton->click();
        QCOMPARE(ui.previewSerialLabel->text(), QStringLiteral("3"));
    }

    // A step shows the page of its record whatever the list held before: its own page unchanged,
    // or the rows a search or an edit left behind.
    void stepShowsThePageWhateverTheListHeld() {
        LibraryFixture fixture({.records = 65});
        WindowHarness harness(fixture.path());
        MainWindowControls& ui = harness.ui();
        QStringList page1;
        for (int n = 1; n <= 30; ++n)
            page1.append(QString::number(n));
        ui.nextPictureButton->click();
        QCOMPARE(harness.column(0), page1);
        ui.searchBox->writeText(QStringLiteral("6号"));
        ui.nextPictureButton->click();
        QCOMPARE(harness.column(0), page1);
        QCOMPARE(ui.recordList->currentRowIndex(), 2);
        QString error;
        QVERIFY(harness.library.pictures.setDescription(5, QStringLiteral("改过"), &error));
        ui.previousPictureButton->click();
        QCOMPARE(harness.column(1)[4], QStringLiteral("改过"));
        // Stepping onto the row already current still shows its record with its real name.
        ui.previewRealNameLabel->setText(QString());
        ui.recordNumberBox->writeText(QStringLiteral("2"));
        ui.jumpToRecordButton->click();
        QCOMPARE(ui.previewRealNameLabel->text(), QStringLiteral("2.png"));
    }

    void stepFromEmptyPreviewShowsRecordOne() {
        WindowHarness harness(LibraryFixture::shared(65).path());
        MainWindowControls& ui = harness.ui();
        harness.library.browsing.setRecordOnShow(0);
        ui.previousPictureButton->click();
        QCOMPARE(ui.previewSerialLabel->text(), QString());
        ui.nextPictureButton->click();
        QCOMPARE(ui.previewSerialLabel->text(), QStringLiteral("1"));
        QCOMPARE(ui.recordList->currentRowIndex(), 0);
    }

    void jumpToRecord_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("65") << "65"
                            << "";
        QTest::newRow("66") << "66"
                            << "你输入的数值大于总项数65个，请重新输入";
        QTest::newRow("0") << "0"
                           << "序号从1开始，总项数共65个，请重新输入";
        QTest::newRow("empty") << ""
                               << "请输入跳转并转到的相应位置的序号";
    }
    void jumpToRecord() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        WindowHarness harness(LibraryFixture::shared(65).path());
        MainWindowControls& ui = harness.ui();
        ui.hitCountCaption->show();
        ui.recordNumberBox->writeText(typed);
        ui.jumpToRecordButton->click();
        QCOMPARE(ui.recordNumberBox->text(), QString());
        QVERIFY(!ui.hitCountCaption->isHidden());
        if (!message.isEmpty()) {
            QCOMPARE(harness.lastMessages(), QStringList{message});
            QCOMPARE(harness.scripted.messages.shown.last().title, QStringLiteral("注意："));
            QCOMPARE(ui.previewSerialLabel->text(), QStringLiteral("1"));
            QCOMPARE(harness.library.browsing.currentPage(), 1);
            return;
        }
        QCOMPARE(ui.previewSerialLabel->text(), QStringLiteral("65"));
        QCOMPARE(ui.previewDescriptionLabel->text(), LibraryFixture::descriptionOf(65));
        QCOMPARE(ui.recordList->rowCount(), 5);
        QCOMPARE(ui.recordList->currentRowIndex(), 4);
        QCOMPARE(harness.library.browsing.currentPage(), 3);
    }

    void rowBeyondTheFilesFoundKeepsThePreview() {
        // Three records but only two files in the data folder.
        LibraryFixture fixture({.records = 3, .defaultPicture = false});
        QVERIFY(QFile::remove(fixture.dataPath() + "3.png"));
        WindowHarness harness(fixture.path());
        MainWindowControls& ui = harness.ui();
        QCOMPARE(harness.library.pictures.fileCount(), 2);
        ui.recordList->setCurrentRowIndex(1);
        QCOMPARE(ui.previewSerialLabel->text(), QStringLiteral("2"));
        ui.recordList->setCurrentRowIndex(2);
        QCOMPARE(ui.previewSerialLabel->text(), QStringLiteral("2"));
    }

    // A link in the data folder is no picture of the library: not shown, and 添加 names it as missing.
    void linkedPictureIsNotShown() {
        LibraryFixture fixture({.records = 3});
        QTemporaryDir outside;
        QVERIFY(LibraryFixture::writePicture(outside.filePath("elsewhere.png")));
        QVERIFY(QFile::remove(fixture.dataPath() + "2.png"));
        QVERIFY(QFile::link(outside.filePath("elsewhere.png"), fixture.dataPath() + "2.png"));
        WindowHarness harness(fixture.path());
        MainWindowControls& ui = harness.ui();
        ui.recordList->setCurrentRowIndex(1);
        QCOMPARE(ui.previewSerialLabel->text(), QStringLiteral("2"));
        QVERIFY(drawnPicture(*ui.pictureBox).isNull());
        QCOMPARE(harness.library.pictures.roomForOneMore().missingFiles, QStringList{"2.png"});
    }

    // The records a step would show are read ahead while the user looks: a step after a pause shows
    // the picture decoded meanwhile without reading its file again, and the picture of its record as
    // the file is now when the file changed during the pause.
    void stepsAfterAPauseShowTheirOwnPicture() {
        LibraryFixture fixture({.records = 7});
        const auto sizeOf = [](int record) { return QSize(10 + record, 6); };
        const auto pathOf = [&](int record) { return fixture.dataPath() + QString::number(record) + ".png"; };
        for (int n = 1; n <= 7; ++n)
            QVERIFY(LibraryFixture::writePicture(pathOf(n), sizeOf(n).width(), sizeOf(n).height()));
        WindowHarness harness(fixture.path(), true);
        MainWindowControls& ui = harness.ui();
        QVERIFY(thumbnailsMade(harness));
        FileReads reads;
        // Records 2 and 3, read ahead of record 1 at the start, are not counted.
        showRecordInPreview(harness, 4);
        QCOMPARE(drawnPicture(*ui.pictureBox).size(), sizeOf(4));
        // Two steps forward are read ahead: each step finds its picture decoded.
        QTRY_VERIFY(reads.of(pathOf(5)) == 1 && reads.of(pathOf(6)) == 1);
        for (int n = 5; n <= 7; ++n) {
            QTRY_COMPARE(reads.of(pathOf(n)), 1);
            ui.nextPictureButton->click();
            QCOMPARE(drawnPicture(*ui.pictureBox).size(), sizeOf(n));
            QCOMPARE(reads.of(pathOf(n)), 1);
        }
        // Back to record 6, still held for a step back; then record 5, read again ahead of the next
        // step back; record 6 is held for a step forward.
        ui.previousPictureButton->click();
        QCOMPARE(drawnPicture(*ui.pictureBox).size(), sizeOf(6));
        QCOMPARE(reads.of(pathOf(6)), 1);
        QTRY_COMPARE(reads.of(pathOf(5)), 2);
        ui.previousPictureButton->click();
        QCOMPARE(drawnPicture(*ui.pictureBox).size(), sizeOf(5));
        QCOMPARE(reads.of(pathOf(5)), 2);
        // Two steps back are read ahead now, the way the user goes: record 3, not read since
        // the counting began.
        QTRY_COMPARE(reads.of(pathOf(3)), 1);
        // Record 6's file is rewritten after it was read ahead.
        QVERIFY(LibraryFixture::writePicture(pathOf(6), 40, 20));
        ui.nextPictureButton->click();
        QCOMPARE(drawnPicture(*ui.pictureBox).size(), QSize(40, 20));
        QCOMPARE(reads.of(pathOf(6)), 2);
    }

    // A start reads the pictures a step would show only once its window is on the screen, and a
    // step then finds the next one decoded.
    void startReadsAheadOnceTheWindowIsShown() {
        LibraryFixture fixture({.records = 3});
        const auto pathOf = [&](int record) { return fixture.dataPath() + QString::number(record) + ".png"; };
        for (int n = 1; n <= 3; ++n)
            QVERIFY(LibraryFixture::writePicture(pathOf(n), 10 + n, 6));
        std::optional<FileReads> whileHidden(std::in_place);
        WindowHarness harness(fixture.path());
        MainWindowControls& ui = harness.ui();
        // The start shows the default picture.
        QVERIFY(!drawnPicture(*ui.pictureBox).isNull());
        // Time enough for a read-ahead of two small files.
        QTest::qWait(300);
        QCOMPARE(whileHidden->of(pathOf(2)), 0);
        QCOMPARE(whileHidden->of(pathOf(3)), 0);
        whileHidden.reset();
        harness.window->show();
        QVERIFY(thumbnailsMade(harness));
        FileReads reads;
        ui.nextPictureButton->click();
        QCOMPARE(drawnPicture(*ui.pictureBox).size(), QSize(12, 6));
        QCOMPARE(reads.of(pathOf(2)), 0);
    }

    // Over the whole screen each step costs one read and one decode, at screen size: the pictures a
    // step would show are read ahead for the view from the moment it opens, and the preview behind
    // it decodes nothing until the view closes, when it shows the record on show.
    void fullScreenStepsDecodeOncePerStep() {
        LibraryFixture fixture({.records = 8});
        const auto pathOf = [&](int record) { return fixture.dataPath() + QString::number(record) + ".png"; };
        for (int n = 1; n <= 8; ++n)
            QVERIFY(LibraryFixture::writePicture(pathOf(n), 2000 + n, 1000));
        const auto fitted = [](int record, const PictureBox& box) {
            return PictureDecoder::fitInside(QSize(2000 + record, 1000), box.pictureArea());
        };
        WindowHarness harness(fixture.path(), true);
        MainWindowControls& ui = harness.ui();
        QVERIFY(thumbnailsMade(harness));
        FileReads reads;
        // Records 2 and 3, read ahead of record 1 at the start, are not counted.
        showRecordInPreview(harness, 5);
        QVERIFY(!drawnPicture(*ui.pictureBox).isNull());
        // The window's read-ahead is done before the view opens; the view reads ahead on its own.
        QTRY_VERIFY(reads.of(pathOf(4)) == 1 && reads.of(pathOf(6)) == 1 && reads.of(pathOf(7)) == 1);
        FullScreenView* view = harness.window->fullScreenView();
        view->open();
        auto* shown = view->findChild<PictureBox*>(QStringLiteral("FullScreenPicture"));
        QCOMPARE(drawnPicture(*shown).size(), fitted(5, *shown));
        for (int n = 6; n <= 8; ++n) {
            // Records 6 and 7 were read by the window and again by the view, 8 by the view alone.
            const qsizetype readBefore = n == 8 ? 1 : 2;
            QTRY_COMPARE(reads.of(pathOf(n)), readBefore);
            emit view->stepForward();
            QCOMPARE(drawnPicture(*shown).size(), fitted(n, *shown));
            QVERIFY(ui.pictureBox->isDecoding());
            QCOMPARE(reads.of(pathOf(n)), readBefore);
        }
        view->close();
        QCOMPARE(drawnPicture(*ui.pictureBox).size(), fitted(8, *ui.pictureBox));
        QCOMPARE(reads.of(pathOf(8)), 2);
    }

    void missingPictureStillWritesTheLabels() {
        LibraryFixture fixture({.records = 3});
        QVERIFY(QFile::remove(fixture.dataPath() + "2.png"));
        QVERIFY(LibraryFixture::writePicture(fixture.dataPath() + "spare.png"));
        WindowHarness harness(fixture.path());
        MainWindowControls& ui = harness.ui();
        ui.recordList->setCurrentRowIndex(1);
        QCOMPARE(ui.previewSerialLabel->text(), QStringLiteral("2"));
        QVERIFY(drawnPicture(*ui.pictureBox).isNull());
    }
};

QTEST_MAIN(TestPreview)
#include "TestPreview.moc"
