#include "CaptionedPictures.h"
#include "LibraryFixture.h"
#include "PictureEncoding.h"
#include "WindowHarness.h"
#include "app/CommandLine.h"
#include "library/store/PictureStore.h"
#include "library/store/StorePassword.h"

#include <QDropEvent>
#include <QMimeData>
#include <QProgressDialog>
#include <QStatusBar>
#include <QtTest>

namespace {

// Drops `paths` on the window as a file manager does.
void drop(WindowHarness& harness, const QStringList& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data.setUrls(urls);
    QWidget* window = harness.window.get();
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent event(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &event);
}

QStringList hiddenFiles(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden).filter(QRegularExpression("^\\."));
}

} // namespace

class TestPictureImporter : public QObject {
    Q_OBJECT
  private slots:
    // A folder dropped on an empty library: its pictures come in, in name order, described by
    // their names, in the first category; what is left out is named; the hint over the list goes.
    void droppedFolderAddsItsPictures() {
        LibraryFixture fixture({.records = 0, .defaultPicture = false});
        QTemporaryDir pictures;
        int seed = 0;
        for (const char* name : {"b10.png", "a.png", "b2.png", "夕阳.jpg"})
            QVERIFY(LibraryFixture::writePicture(pictures.filePath(name), 9, 7,
                                                 QByteArray(name).endsWith("jpg") ? "JPG" : "PNG", ++seed));
        // A WebP, and a WebP saved under a .jpg name, as pictures from web pages often are.
        QVERIFY(LibraryFixture::writePicture(pictures.filePath("网页.webp"), 9, 7, "WEBP", ++seed));
        QVERIFY(LibraryFixture::writePicture(pictures.filePath("网页图.jpg"), 9, 7, "WEBP", ++seed));
        // A phone's photo, a web picture, a scan (its extension in capitals) and a JPEG XL.
        QVERIFY(LibraryFixture::writePicture(pictures.filePath("z1.heic"), 9, 7, "HEIC", 7));
        QVERIFY(LibraryFixture::writePicture(pictures.filePath("z2.avif"), 9, 7, "AVIF", 8));
        QVERIFY(LibraryFixture::writePicture(pictures.filePath("z3.TIFF"), 9, 7, "TIFF", 9));
        QVERIFY(LibraryFixture::writePicture(pictures.filePath("z4.jxl"), 9, 7, "JXL", 10));
        QFile(pictures.filePath("notes.txt")).open(QIODevice::WriteOnly);
        QVERIFY(QDir(pictures.path()).mkdir("sub"));
        WindowHarness harness(fixture.path(), false, [](ScriptedServices&) {});
        MainWindowControls& ui = harness.ui();
        ui.addCategoryBox->insertValueItem(0, QStringLiteral("       风景       "), 1);
        ui.addCategoryBox->insertValueItem(1, QStringLiteral("       人物       "), 2);
        ui.addCategoryBox->setCurrentItem(-1);
        QVERIFY(!ui.recordList->accessibleDescription().isEmpty()); // the hint of an empty library

        drop(harness, {pictures.path()});
        const PictureLibrary& library = harness.library.pictures;
        QCOMPARE(library.RecordCount(), 10);
        QCOMPARE(library.DescriptionColumn(),
                 (QStringList{"a", "b10", "b2", "z1", "z2", "z3", "z4", "夕阳", "网页", "网页图"}));
        for (const auto& [n, name] : {std::pair{4, "4.heic"},
                                      {5, "5.avif"},
                                      {6, "6.TIFF"},
                                      {7, "7.jxl"},
                                      {9, "9.webp"},
                                      {10, "10.jpg"}}) // its own extension, whatever it holds
            QCOMPARE(library.fileName(n), QString::fromUtf8(name));
        for (int n = 1; n <= 10; ++n)
            QCOMPARE(library.category(n), QStringLiteral("1"));
        QCOMPARE(ui.recordCountLabel->text(), QStringLiteral("10"));
        QCOMPARE(ui.previewSerialLabel->text(), QStringLiteral("1"));
        QCOMPARE(drawnPicture(*ui.pictureBox).size(), QSize(9, 7));
        QVERIFY(ui.recordList->accessibleDescription().isEmpty());
        const QString said = harness.lastMessages().join("");
        QVERIFY2(said.contains(QStringLiteral("已添加10张图片")) && said.contains("notes.txt") &&
                     said.contains("sub"),
                 qPrintable(said));
        // Every picture shows, told by its content.
        for (int n = 1; n <= 10; ++n) {
            ui.recordList->setCurrentRowIndex(n - 1);
            QCOMPARE(drawnPicture(*ui.pictureBox).size(), QSize(9, 7));
        }
        PictureStore store;
        QVERIFY(store.open(fixture.storePath(), storePassword()));
        QCOMPARE(store.recordCount(), 10);
        QCOMPARE(hiddenFiles(fixture.dataPath()), QStringList());
    }

    // A folder of pictures named on the command line is no library: the user's library offers to
    // take its pictures in, and the folder is left exactly as it was.
    void folderOfPicturesIsOfferedToTheLibrary() {
        QTemporaryDir pictures;
        QVERIFY(LibraryFixture::writePicture(pictures.filePath("x.png"), 8, 6, "PNG", 1) &&
                LibraryFixture::writePicture(pictures.filePath("y.png"), 8, 6, "PNG", 2));
        QTemporaryDir textOnly;
        QFile(textOnly.filePath("notes.txt")).open(QIODevice::WriteOnly);
        LibraryFixture fixture({.records = 1});
        QVERIFY(CommandLine::isFolderOfPictures(pictures.path()));
        QVERIFY(!CommandLine::isFolderOfPictures(textOnly.path()));
        QVERIFY(!CommandLine::isFolderOfPictures(fixture.path()));
        QVERIFY(!CommandLine::isFolderOfPictures(pictures.filePath("missing")));

        const auto listing = [&pictures] {
            QStringList entries;
            for (const QFileInfo& entry :
                 QDir(pictures.path()).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
                entries.append(entry.fileName() + " " + QString::number(entry.size()) + " " +
                               entry.lastModified().toString(Qt::ISODateWithMs));
            return entries;
        };
        const QStringList before = listing();
        WindowHarness harness(fixture.path());
        harness.ui().addCategoryBox->insertValueItem(0, QStringLiteral("       未分类       "), 1);
        harness.scripted.messages.answers = {MessageBoxService::Answer::No};
        harness.window->offerToAdd(pictures.path());
        QCOMPARE(harness.library.pictures.RecordCount(), 1);
        QVERIFY(harness.lastMessages().join("").contains(pictures.path()));
        harness.scripted.messages.answers = {MessageBoxService::Answer::Yes};
        harness.window->offerToAdd(pictures.path());
        QCOMPARE(harness.library.pictures.RecordCount(), 3);
        QCOMPARE(harness.library.pictures.description(3), QStringLiteral("y"));
        QCOMPARE(listing(), before);
    }

    // A picture file the program was opened with goes into the add area, to be described.
    void pictureFileIsOfferedToTheAddArea() {
        QTemporaryDir pictures;
        const QString picture = pictures.filePath("z.png");
        QVERIFY(LibraryFixture::writePicture(picture, 9, 7));
        QVERIFY(CommandLine::isPictureFile(picture));
        QVERIFY(!CommandLine::isPictureFile(pictures.path()));
        QVERIFY(!CommandLine::isPictureFile(pictures.filePath("missing.png")));
        LibraryFixture fixture({.records = 1});
        WindowHarness harness(fixture.path());
        harness.window->offerToAdd(picture);
        QCOMPARE(harness.ui().addPathBox->text(), picture);
        QCOMPARE(harness.library.pictures.RecordCount(), 1);
        QCOMPARE(harness.scripted.messages.shown.size(), 0);
        QCOMPARE(drawnPicture(*harness.ui().pictureBox).size(), QSize(9, 7));
        const QString askedToDescribe = QStringLiteral("要添加这张图片，请写上描述、选好分类，再点“添加”");
        QCOMPARE(harness.ui().statusBar->currentMessage(), askedToDescribe);

        // One too large to show is not taken, and nobody is asked to describe it.
        harness.ui().statusBar->clearMessage();
        const QString huge = pictures.filePath("huge.png");
        QFile small(picture);
        QVERIFY(small.open(QIODevice::ReadOnly));
        QFile file(huge);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pngClaiming(small.readAll(), 11000, 11000));
        file.close();
        harness.window->offerToAdd(huge);
        QCOMPARE(harness.lastMessages(), QStringList{"图片太大（11000×11000），程序显示不了，不能添加。"});
        QCOMPARE(harness.ui().addPathBox->text(), picture);
        QCOMPARE(harness.ui().statusBar->currentMessage(), QString());
    }

    // Dropped pictures are described by their text (their names when they have none); one the
    // library holds, or one twice in the batch, is left out and named; one that only looks like a
    // record's is added and named.
    void droppedPicturesAreDescribedByTheirTextAndNoneTwice() {
        using namespace CaptionedPictures;
        LibraryFixture fixture({.records = 0, .defaultPicture = false});
        QTemporaryDir pictures;
        QVERIFY(captioned({QStringLiteral("今天天气真好"), kSans, 40, false, Look::DarkOnLight}, QSize(800, 450), 1)
                    .save(pictures.filePath("a.png")));
        QVERIFY(QFile::copy(pictures.filePath("a.png"), pictures.filePath("b.png")));
        QVERIFY(LibraryFixture::writePicture(pictures.filePath("c.png"), 8, 6, "PNG", 3));
        WindowHarness harness(fixture.path());
        harness.ui().addCategoryBox->insertValueItem(0, QStringLiteral("       风景       "), 1);
        drop(harness, {pictures.path()});
        QCOMPARE(harness.library.pictures.DescriptionColumn(), (QStringList{"今天天气真好", "c"}));
        QVERIFY2(harness.lastMessages().join("").contains(QStringLiteral("b.png：与a.png是同一张图片")),
                 qPrintable(harness.lastMessages().join("")));

        // Dropped again with a new one, it is named as the record that holds it.
        QVERIFY(LibraryFixture::writePicture(pictures.filePath("d.png"), 8, 6, "PNG", 4));
        drop(harness, {pictures.filePath("c.png"), pictures.filePath("d.png")});
        QCOMPARE(harness.library.pictures.DescriptionColumn(), (QStringList{"今天天气真好", "c", "d"}));
        QVERIFY2(harness.lastMessages().join("").contains(QStringLiteral("c.png：这张图片已在图库中：第2张")),
                 qPrintable(harness.lastMessages().join("")));

        QImage photo(200, 150, QImage::Format_RGB32);
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x)
                photo.setPixel(x, y, qRgb(x, (y * 3) % 256, (x * y) % 256));
        QVERIFY(photo.save(pictures.filePath("e.png")));
        QVERIFY(photo.scaled(100, 75, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .save(pictures.filePath("f.png")));
        drop(harness, {pictures.filePath("e.png"), pictures.filePath("c.png")});
        QCOMPARE(harness.library.pictures.RecordCount(), 4);
        QVERIFY(!harness.lastMessages().join("").contains(QStringLiteral("很像")));
        drop(harness, {pictures.filePath("f.png"), pictures.filePath("d.png")});
        QCOMPARE(harness.library.pictures.RecordCount(), 5);
        QVERIFY2(harness.lastMessages().join("").contains(
                     QStringLiteral("添加了、但与别的图片很像的（1个）：\r\nf.png：与第4张很像\r\n\r\n"
                                    "没有添加的文件（1个）：\r\nd.png：这张图片已在图库中：第3张")),
                 qPrintable(harness.lastMessages().join("")));

        // And one like a picture before it in the batch.
        const QImage other = photo.mirrored(true, false);
        QVERIFY(other.save(pictures.filePath("g.png")));
        QVERIFY(other.scaled(100, 75, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .save(pictures.filePath("h.png")));
        drop(harness, {pictures.filePath("g.png"), pictures.filePath("h.png")});
        QCOMPARE(harness.library.pictures.RecordCount(), 7);
        QVERIFY2(harness.lastMessages().join("").contains(
                     QStringLiteral("添加了、但与别的图片很像的（1个）：\r\nh.png：与g.png很像")),
                 qPrintable(harness.lastMessages().join("")));
    }

    // Cancel in the progress dialog keeps nothing of the batch; a batch beyond the capacity is
    // refused before anything is copied.
    void cancelAndCapacityAddNothing_data() {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("cancel") << true;
        QTest::newRow("capacity") << false;
    }
    void cancelAndCapacityAddNothing() {
        QFETCH(bool, cancel);
        LibraryFixture fixture({.records = 3});
        QTemporaryDir pictures;
        QStringList paths;
        for (int k = 0; k < 5; ++k) {
            paths.append(pictures.filePath(QStringLiteral("p%1.png").arg(k)));
            QVERIFY(LibraryFixture::writePicture(paths.last(), 8, 6, "PNG", int(paths.size())));
        }
        if (!cancel)
            for (int k = 0; k < 993; ++k)
                QVERIFY(
                    QFile(fixture.dataPath() + QStringLiteral("spare%1").arg(k)).open(QIODevice::WriteOnly));
        WindowHarness harness(fixture.path());
        harness.ui().addCategoryBox->insertValueItem(0, QStringLiteral("       风景       "), 1);
        // Cancelled as soon as the files are being copied (after the pictures were looked at).
        QTimer canceller;
        QObject::connect(&canceller, &QTimer::timeout, harness.window.get(), [&harness] {
            if (auto* progress = harness.window->findChild<QProgressDialog*>("importProgress"))
                progress->cancel();
        });
        if (cancel)
            canceller.start(1);
        drop(harness, paths);
        QCOMPARE(harness.library.pictures.RecordCount(), 3);
        QVERIFY(harness.lastMessages().join("").contains(cancel ? QStringLiteral("已取消")
                                                                : QStringLiteral("还能放2张")));
        QCOMPARE(hiddenFiles(fixture.dataPath()), QStringList());
        PictureStore store;
        QVERIFY(store.open(fixture.storePath(), storePassword()));
        QCOMPARE(store.recordCount(), 3);
    }
};

QTEST_MAIN(TestPictureImporter)
#include "TestPictureImporter.moc"
