#include "CaptionedPictures.h"
#include "LibraryFixture.h"
#include "PictureEncoding.h"
#include "WindowHarness.h"
#include "library/pictures/PictureDecoder.h"
#include "library/reading/TextReading.h"
#include "library/store/PictureStore.h"
#include "library/store/StorePassword.h"

#include <QMimeData>
#include <QProcess>
#include <QtTest>

#include <csignal>

namespace {

const QString kCapacityText =
    QStringLiteral("      程序使用图片最大使用量为999张\r\n您再添加将超出了我们软件的使用范围\r\n"
                   "      为了之前图片的合理利用\r\n程序将禁止使用添加功能,敬请谅解！！！");

// Describes the picture chosen as a user would: a description, a category, the favourite mark.
void describeChosen(MainWindowControls& ui) {
    ui.addDescriptionBox->writeText(QStringLiteral("新的图片"));
    ui.addCategoryBox->insertValueItem(0, QStringLiteral("       风景       "), 1);
    ui.addCategoryBox->insertValueItem(1, QStringLiteral("       人物       "), 2);
    ui.addCategoryBox->setCurrentItem(1);
    ui.addFavouriteCheckBox->setChecked(true);
}

// Fills the inputs as a user would: a browsed file, a description, a category.
void fillInputs(WindowHarness& harness, const QString& source) {
    MainWindowControls& ui = harness.ui();
    harness.scripted.fileDialog.answers.push_back(source);
    ui.browseButton->click();
    QCOMPARE(ui.addPathBox->text(), source);
    describeChosen(ui);
}

// Clicks 添加 and waits for what it says: an add goes on once the picture is looked for in the
// library.
void clickAdd(WindowHarness& harness) {
    const qsizetype said = harness.scripted.messages.shown.size();
    harness.ui().addButton->click();
    QTRY_VERIFY(harness.scripted.messages.shown.size() > said);
}

// Waits until the text reading has read everything started before: readings are read in turn.
void waitForReadings() {
    std::atomic<bool> read = false;
    const auto last = TextReading::start(PictureSource::ofBytes({}), [&read](const QString&, const QString&) { read = true; });
    QTRY_VERIFY(read);
    QCoreApplication::processEvents();
}

QImage filled(QSize size, QColor colour) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

} // namespace

class TestPictureAdder : public QObject {
    Q_OBJECT
  private:
    QTemporaryDir m_sources;
    // A 30 x 20 picture of its own for each name: pictures added one after another are no copies
    // of one another.
    QString source(const QString& name) {
        const QString path = m_sources.filePath(name);
        if (!QFile::exists(path)) {
            QImage picture(30, 20, QImage::Format_RGB32);
            const uint seed = qHash(name);
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    picture.setPixel(x, y, qRgb(int((seed >> (x % 24)) * 37 + x * 8) % 256, (y * 12 + int(seed % 97)) % 256,
                                                int((x ^ y) * 9 + seed % 13) % 256));
            picture.save(path, "PNG"); // whatever the name says, as a user's files may

        }
        return path;
    }

  private slots:
    void addsThePicture() {
        LibraryFixture fixture({.records = 30});
        WindowHarness harness(fixture.path());
        MainWindowControls& ui = harness.ui();
        fillInputs(harness, source("IMG_1.JPG"));
        QCOMPARE(drawnPicture(*ui.pictureBox).size(), QSize(30, 20));
        clickAdd(harness);
        QCOMPARE(harness.scripted.messages.shown.size(), 1);
        const auto& shown = harness.scripted.messages.shown[0];
        QCOMPARE(shown.text, QStringLiteral("第31张图片添加成功！"));
        QCOMPARE(shown.title, QStringLiteral("主人：恭喜你"));
        QVERIFY(QFile::exists(fixture.dataPath() + "31.JPG"));
        QVERIFY(QFile::exists(source("IMG_1.JPG")));
        QCOMPARE(ui.recordCountLabel->text(), QStringLiteral("31"));
        QCOMPARE(ui.pageCountLabel->text(), QStringLiteral("2"));
        QCOMPARE(harness.library.pictures.RecordCount(), 31);
        QCOMPARE(harness.library.pictures.PageCount(), 2);
        QCOMPARE(ui.addPathBox->text(), QString());
        QCOMPARE(ui.addDescriptionBox->text(), QString());
        QCOMPARE(ui.addCategoryBox->currentItem(), -1);
        QCOMPARE(ui.addCategoryBox->storedText(), QStringLiteral("请选择以下分类"));
        QVERIFY(!ui.addFavouriteCheckBox->isChecked());
        // The new picture is shown as a jump to it shows it: its page, its row, its labels.
        QCOMPARE(harness.column(0), QStringList{"31"});
        QCOMPARE(ui.recordList->currentRowIndex(), 0);
        QCOMPARE(harness.library.browsing.currentPage(), 2);
        QCOMPARE(ui.currentPageLabel->text(), QStringLiteral("2"));
        QCOMPARE(ui.previewSerialLabel->text(), QStringLiteral("31"));
        QCOMPARE(ui.previewDescriptionLabel->text(), QStringLiteral("新的图片"));
        QCOMPARE(ui.previewCategoryLabel->text(), QStringLiteral("2"));
        QCOMPARE(drawnPicture(*ui.pictureBox).size(), QSize(30, 20));
        QCOMPARE(harness.library.pictures.SerialColumn().size(), 31);
        PictureStore& store = harness.library.pictureStore;
        store.goTo(31);
        QCOMPARE(store.readText(1), QStringLiteral("31"));
        QCOMPARE(store.readText(2), QStringLiteral("31.JPG"));
        QCOMPARE(store.readText(3), QStringLiteral("2"));
        QCOMPARE(store.readText(4), QStringLiteral("新的图片"));
        QCOMPARE(store.readLogical(5), true);
    }

    // The chosen picture's text becomes its description, and the next picture's replaces it; what
    // the user writes stays.
    void chosenPicturesTextIsItsDescription() {
        using namespace CaptionedPictures;
        LibraryFixture fixture({.records = 3});
        WindowHarness harness(fixture.path());
        MainWindowControls& ui = harness.ui();
        auto captionedFile = [this](const QString& name, const QString& text, int seed) {
            QVERIFY(captioned({text, kSans, 40, false, Look::DarkOnLight}, QSize(800, 450), seed).save(m_sources.filePath(name)));
        };
        captionedFile("morning.png", QStringLiteral("今天天气真好"), 1);
        captionedFile("night.png", QStringLiteral("晚安朋友们"), 2);
        harness.scripted.fileDialog.answers.push_back(source("morning.png"));
        ui.browseButton->click();
        QTRY_COMPARE(ui.addDescriptionBox->text(), QStringLiteral("今天天气真好"));
        harness.scripted.fileDialog.answers.push_back(source("night.png"));
        ui.browseButton->click();
        QTRY_COMPARE(ui.addDescriptionBox->text(), QStringLiteral("晚安朋友们"));

        ui.addDescriptionBox->writeText(QStringLiteral("我写的描述"));
        harness.scripted.fileDialog.answers.push_back(source("morning.png"));
        ui.browseButton->click();
        waitForReadings();
        QCOMPARE(ui.addDescriptionBox->text(), QStringLiteral("我写的描述"));

        // Added with the text read, the picture is found by it.
        ui.addDescriptionBox->writeText(QString());
        harness.scripted.fileDialog.answers.push_back(source("night.png"));
        ui.browseButton->click();
        QTRY_COMPARE(ui.addDescriptionBox->text(), QStringLiteral("晚安朋友们"));
        ui.addCategoryBox->insertValueItem(0, QStringLiteral("       风景       "), 1);
        ui.addCategoryBox->setCurrentItem(0);
        clickAdd(harness);
        QCOMPARE(harness.scripted.messages.shown.last().text, QStringLiteral("第4张图片添加成功！"));
        QCOMPARE(harness.library.pictures.DescriptionColumn().last(), QStringLiteral("晚安朋友们"));
    }

    // Without the language data a chosen picture gets no description, and the status bar says why.
    // The engine is loaded once in a process: the case runs in a process of its own.
    void chosenPictureWithoutLanguageDataSaysWhy() {
        if (qEnvironmentVariableIsEmpty("PICTURE_TEST_WITHOUT_LANGUAGE_DATA")) {
            QTemporaryDir noLanguageData;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("PICTURE_TEST_WITHOUT_LANGUAGE_DATA"), QStringLiteral("1"));
            environment.insert(QStringLiteral("TESSDATA_PREFIX"), noLanguageData.path());
            QProcess child;
            child.setProcessEnvironment(environment);
            child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(QTest::currentTestFunction())});
            QVERIFY(child.waitForFinished(60000));
            QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                     child.readAllStandardOutput().constData());
            return;
        }
        using namespace CaptionedPictures;
        LibraryFixture fixture({.records = 3});
        WindowHarness harness(fixture.path());
        MainWindowControls& ui = harness.ui();
        QVERIFY(captioned({QStringLiteral("今天天气真好"), kSans, 40, false, Look::DarkOnLight}, QSize(800, 450), 1)
                    .save(m_sources.filePath("morning.png")));
        harness.scripted.fileDialog.answers.push_back(source("morning.png"));
        ui.browseButton->click();
        QTRY_VERIFY(ui.statusBar->currentMessage().contains(QStringLiteral("tesseract-ocr-chi-sim")));
        QCOMPARE(ui.addDescriptionBox->text(), QString());
    }

    void browseChecksTheExtension_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("jpg") << "a.jpg" << true;
        QTest::newRow("upper case") << "IMG_1.JPG" << true;
        QTest::newRow("jpeg") << "a.jpeg" << true;
        QTest::newRow("gif") << "a.Gif" << true;
        QTest::newRow("png") << "a.png" << true;
        QTest::newRow("bmp") << "a.bmp" << true;
        QTest::newRow("jpg only in the folder") << "jpgs/notes.txt" << false;
        QTest::newRow("jpg inside the name") << "a.jpg.txt" << false;
        QTest::newRow("no extension") << "picture" << false;
    }
    void browseChecksTheExtension() {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        LibraryFixture fixture({.records = 1});
        WindowHarness harness(fixture.path());
        MainWindowControls& ui = harness.ui();
        harness.scripted.fileDialog.answers.push_back(QStringLiteral("/somewhere/") + name);
        ui.browseButton->click();
        QCOMPARE(ui.addPathBox->text(), accepted ? QStringLiteral("/somewhere/") + name : QString());
        QCOMPARE(harness.lastMessages(),
                 accepted ? QStringList() : QStringList{"暂不支持该格式图片 请选择其他图片！！！"});
    }

    // A drop on the add area is a choice in 浏览: one local file, the same type check.
    void dropTakesOneLocalPicture_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QList<QUrl>>("addresses");
        QTest::addColumn<QString>("taken");   // what addPathBox holds after the drop
        QTest::addColumn<QString>("message"); // what is said, if anything
        const QString picture = source("dropped.png");
        const QString oneAtATime = QStringLiteral("一次只能拖入一个本机上的图片文件");
        const QList<QUrl> one{QUrl::fromLocalFile(picture)};
        QTest::newRow("on the group box") << "分组框2" << one << picture << QString();
        QTest::newRow("on the path box") << "编辑框3" << one << picture << QString();
        QTest::newRow("on the picture") << "图片框1" << one << picture << QString();
        QTest::newRow("another type")
            << "编辑框3" << QList<QUrl>{QUrl::fromLocalFile(source("notes.txt"))} << QString()
            << QStringLiteral("暂不支持该格式图片 请选择其他图片！！！");
        // Several files or a folder are added at once, as a batch (which needs a category first).
        const QString batchNeedsCategory = QStringLiteral(
            "还没有任何分类。请先在窗口上方“修改或添加新分类”的输入框里写上分类名，点它右边的“添加”。");
        QTest::newRow("two files") << "分组框2" << QList<QUrl>{one[0], one[0]} << QString()
                                   << batchNeedsCategory;
        QTest::newRow("a folder") << "分组框2" << QList<QUrl>{QUrl::fromLocalFile(m_sources.path())}
                                  << QString() << batchNeedsCategory;
        QTest::newRow("remote") << "图片框1" << QList<QUrl>{QUrl("https://example.org/a.jpg")} << QString()
                                << oneAtATime;
    }
    void dropTakesOneLocalPicture() {
        QFETCH(QString, target);
        QFETCH(QList<QUrl>, addresses);
        QFETCH(QString, taken);
        QFETCH(QString, message);
        LibraryFixture fixture({.records = 1});
        WindowHarness harness(fixture.path());
        QWidget* widget = harness.window->findChild<QWidget*>(target);
        QVERIFY(widget);
        QMimeData data;
        data.setUrls(addresses);
        QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &drop);
        QCOMPARE(harness.ui().addPathBox->text(), taken);
        QCOMPARE(harness.lastMessages(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!taken.isEmpty())
            QCOMPARE(drawnPicture(*harness.ui().pictureBox).size(), QSize(30, 20));
    }

    // A picture on the clipboard is taken into the add area (Ctrl+V outside the edit boxes), shown
    // as chosen, and added as an ordinary file of the library in the form it came in: an animation
    // byte for byte, a bare bitmap as PNG. A file on the clipboard is taken as 浏览 takes it.
    void pastedPictureIsAddedInItsOwnForm_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("added"); // the new file's extension
        const QImage blue = filled(QSize(40, 30), Qt::blue);
        QTest::newRow("png") << "image/png" << qtEncoded(blue, "PNG") << ".png";
        QTest::newRow("jpeg") << "image/jpeg" << qtEncoded(blue, "JPG") << ".jpg";
        QTest::newRow("animated webp")
            << "image/webp" << animatedWebp({blue, filled(QSize(40, 30), Qt::red)}, 100) << ".webp";
        QTest::newRow("bare bitmap") << "bitmap" << QByteArray() << ".png";
        QTest::newRow("a file") << "file" << QByteArray() << ".png";
    }
    void pastedPictureIsAddedInItsOwnForm() {
        QFETCH(QString, form);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, added);
        LibraryFixture fixture({.records = 3});
        WindowHarness harness(fixture.path());
        MainWindowControls& ui = harness.ui();
        auto content = std::make_unique<QMimeData>();
        if (form == u"bitmap")
            content->setImageData(filled(QSize(40, 30), Qt::blue));
        else if (form == u"file")
            content->setUrls({QUrl::fromLocalFile(source("copied.png"))});
        else
            content->setData(form, bytes);
        content->setText(QStringLiteral("a text beside it is not taken"));
        harness.scripted.clipboard.held = std::move(content);
        harness.window->pastePicture();
        QCOMPARE(ui.addPathBox->text(), form == u"file" ? source("copied.png")
                                                         : QStringLiteral("（剪贴板中的图片，%1）")
                                                               .arg(added.mid(1).toUpper()));
        QCOMPARE(drawnPicture(*ui.pictureBox).size(), form == u"file" ? QSize(30, 20) : QSize(40, 30));
        describeChosen(ui);
        clickAdd(harness);
        QCOMPARE(harness.lastMessages(), QStringList{"第4张图片添加成功！"});
        QFile file(fixture.dataPath() + "4" + added);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        const QByteArray stored = file.readAll();
        if (!bytes.isEmpty())
            QCOMPARE(stored, bytes);
        QCOMPARE(PictureDecoder::decode(stored).image.size(), form == u"file" ? QSize(30, 20) : QSize(40, 30));
        QCOMPARE(ui.addPathBox->text(), QString());
    }

    // Ctrl+V outside the edit boxes takes the clipboard's picture; in one, the box takes its text.
    // Several files are added at once; a clipboard without a picture is said.
    void pasteKeyAndWhatIsNoPicture() {
        LibraryFixture fixture({.records = 3});
        WindowHarness harness(fixture.path(), true);
        QVERIFY(QTest::qWaitForWindowExposed(harness.window.get()));
        harness.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(harness.window.get()));
        MainWindowControls& ui = harness.ui();
        auto content = std::make_unique<QMimeData>();
        content->setData("image/png", qtEncoded(filled(QSize(40, 30), Qt::blue), "PNG"));
        harness.scripted.clipboard.held = std::move(content);
        ui.addDescriptionBox->setFocus();
        QTest::keyClick(ui.addDescriptionBox, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(ui.addPathBox->text(), QString());
        ui.recordList->setFocus();
        QTest::keyClick(ui.recordList, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(ui.addPathBox->text(), QStringLiteral("（剪贴板中的图片，PNG）"));

        harness.scripted.clipboard.held = std::make_unique<QMimeData>();
        harness.scripted.clipboard.held->setText(QStringLiteral("只有文字"));
        harness.window->pastePicture();
        QCOMPARE(harness.lastMessages(), QStringList{"剪贴板中没有图片。请先在别的程序中复制一张图片，再来粘贴。"});

        harness.scripted.clipboard.held = std::make_unique<QMimeData>();
        harness.scripted.clipboard.held->setUrls({QUrl::fromLocalFile(source("one.png")),
                                                  QUrl::fromLocalFile(source("two.png"))});
        ui.addCategoryBox->insertValueItem(0, QStringLiteral("风景"), 1);
        harness.window->pastePicture();
        QCOMPARE(harness.lastMessages(), QStringList{"已添加2张图片（第4至第5张）。"});
        QCOMPARE(harness.library.pictures.RecordCount(), 5);
    }

    // A picture larger than any decode may be cannot be shown, and is not taken however it comes
    // (as an import does not take it); what was chosen before stays chosen.
    void pictureTooLargeToShowIsNotTaken_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("browsed") << "browse";
        QTest::newRow("dropped") << "drop";
        QTest::newRow("pasted") << "paste";
    }
    void pictureTooLargeToShowIsNotTaken() {
        QFETCH(QString, way);
        const QByteArray huge = pngClaiming(qtEncoded(filled(QSize(40, 30), Qt::blue), "PNG"), 11000, 11000);
        const QString path = m_sources.filePath("huge.png");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(huge) == huge.size());
        file.close();
        LibraryFixture fixture({.records = 1});
        WindowHarness harness(fixture.path());
        MainWindowControls& ui = harness.ui();
        fillInputs(harness, source("chosen-before.png"));
        if (way == u"browse") {
            harness.scripted.fileDialog.answers.push_back(path);
            ui.browseButton->click();
        } else if (way == u"drop") {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(path)});
            QWidget* addArea = harness.window->findChild<QWidget*>(QStringLiteral("分组框2"));
            QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(addArea, &enter);
            QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(addArea, &drop);
        } else {
            harness.scripted.clipboard.held = std::make_unique<QMimeData>();
            harness.scripted.clipboard.held->setData("image/png", huge);
            harness.window->pastePicture();
        }
        QCOMPARE(harness.lastMessages(), QStringList{"图片太大（11000×11000），程序显示不了，不能添加。"});
        QCOMPARE(ui.addPathBox->text(), source("chosen-before.png"));
        clickAdd(harness);
        QCOMPARE(harness.lastMessages(), QStringList{"第2张图片添加成功！"});
        QFile added(fixture.dataPath() + "2.png");
        QVERIFY(added.open(QIODevice::ReadOnly));
        QCOMPARE(PictureDecoder::decode(added.readAll()).image.size(), QSize(30, 20));
    }

    // A picture the library holds already (here in another file) is refused, naming its record,
    // which is shown when the user wants; one that only looks like a record's (shrunk) is added
    // when the user wants it. The pictures of the library are told by the fingerprints made in the
    // background; one added is told from its add on.
    void samePictureIsRefusedAndAlikeOneAsked() {
        LibraryFixture fixture({.records = 3});
        QImage photo(200, 150, QImage::Format_RGB32);
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x)
                photo.setPixel(x, y, qRgb(x, (y * 3) % 256, (x * y) % 256));
        QVERIFY(photo.save(fixture.dataPath() + "2.png", "PNG", 0));
        const QString again = m_sources.filePath("again.png"), shrunk = m_sources.filePath("shrunk.png");
        QVERIFY(photo.save(again, "PNG", 100));
        QVERIFY(photo.scaled(100, 75, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(shrunk));
        WindowHarness harness(fixture.path(), true);
        QTRY_VERIFY(harness.window->pictureFingerprints().upToDate());
        MainWindowControls& ui = harness.ui();
        ScriptedMessageBox& messages = harness.scripted.messages;

        fillInputs(harness, again);
        messages.answers = {MessageBoxService::Answer::Yes};
        clickAdd(harness);
        QCOMPARE(harness.lastMessages(), QStringList{"这张图片已在图库中：第2张\r\n要显示第2张吗？"});
        QCOMPARE(messages.shown.last().style, MessageBoxService::Style::YesNo);
        QCOMPARE(harness.library.pictures.RecordCount(), 3);
        QCOMPARE(ui.previewSerialLabel->text(), QStringLiteral("2"));
        QCOMPARE(ui.addPathBox->text(), again); // the inputs stay

        fillInputs(harness, shrunk);
        messages.answers = {MessageBoxService::Answer::No};
        clickAdd(harness);
        QCOMPARE(harness.lastMessages(), QStringList{"这张图片与第2张很像。\r\n仍要添加吗？"});
        QCOMPARE(harness.library.pictures.RecordCount(), 3);
        messages.answers = {MessageBoxService::Answer::Yes};
        clickAdd(harness);
        QCOMPARE(harness.lastMessages(), QStringList{"第4张图片添加成功！"});

        fillInputs(harness, shrunk);
        messages.answers = {MessageBoxService::Answer::No};
        clickAdd(harness);
        QCOMPARE(harness.lastMessages(), QStringList{"这张图片已在图库中：第4张\r\n要显示第4张吗？"});
        QCOMPARE(harness.library.pictures.RecordCount(), 4);

        // Another picture chosen while an add waits for the look at the one before: the add is
        // not carried over to it.
        const qsizetype said = messages.shown.size();
        fillInputs(harness, source("waited.png")); // its look ends in the event loop, not before
        ui.addButton->click();
        QVERIFY(!ui.addButton->isEnabled());
        harness.scripted.fileDialog.answers.push_back(source("other.png"));
        ui.browseButton->click();
        QVERIFY(ui.addButton->isEnabled());
        QTest::qWait(200);
        QCOMPARE(messages.shown.size(), said);
        QCOMPARE(harness.library.pictures.RecordCount(), 4);
    }

    void dialogHasItsTitleFromTheStartAndKeepsItsChoice() {
        LibraryFixture fixture({.records = 1});
        WindowHarness harness(fixture.path());
        MainWindowControls& ui = harness.ui();
        ui.browseButton->click(); // cancelled at the first opening
        QCOMPARE(harness.lastMessages(), QStringList{"请选择要添加的图片"});
        QCOMPARE(harness.scripted.messages.shown.last().title, QStringLiteral("注意："));
        harness.scripted.fileDialog.answers.push_back(source("b.png"));
        ui.browseButton->click();
        ui.addPathBox->writeText(QString());
        ui.browseButton->click(); // cancelled: the earlier choice comes back
        QCOMPARE(ui.addPathBox->text(), source("b.png"));
        const auto& opened = harness.scripted.fileDialog.opened;
        QCOMPARE(opened.size(), 3);
        for (const auto& opening : opened) {
            QCOMPARE(opening.title, QStringLiteral("请选择所要添加的图片："));
            QCOMPARE(
                opening.filter,
                QStringLiteral(
                    "图片文件|*.jpg;*.jpeg;*.gif;*.png;*.bmp;*.webp;*.avif;*.heic;*.heif;*.tif;*.tiff;*.jxl|"
                    "所有文件|*"));
        }
        QCOMPARE(opened[0].fileName, QString());
        QCOMPARE(opened[2].fileName, source("b.png"));
    }

    void refusals_data() {
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("message");
        QTest::newRow("capacity") << "capacity" << kCapacityText;
        QTest::newRow("missing files") << "missing files"
                                       << "有2张图片的文件不在图库的 data 文件夹中：\r\n1.png、3.png\r\n"
                                          "请先把这些文件放回 data 文件夹，再添加新图片。";
        QTest::newRow("no picture, No") << "no picture"
                                        << "请添加即将录入的图片";
        QTest::newRow("no picture, Yes") << "no picture yes"
                                         << "请添加即将录入的图片";
        QTest::newRow("no description") << "no description"
                                        << "请添加相应的图片描述";
        QTest::newRow("no category") << "no category"
                                     << "请选择相应图片的分类，以便用户更加快捷的查找";
        QTest::newRow("no category at all")
            << "no category at all"
            << "还没有任何分类。请先在窗口上方“修改或添加新分类”的输入框里写上分类名，点它右边的“添加”，"
               "再在“添加分类”里选择它。";
    }
    void refusals() {
        QFETCH(QString, refusal);
        QFETCH(QString, message);
        LibraryFixture fixture({.records = 3});
        WindowHarness harness(fixture.path());
        MainWindowControls& ui = harness.ui();
        // The data folder is looked at when 添加 is clicked, not as it was at start-up.
        if (refusal == u"missing files")
            QVERIFY(QFile::remove(fixture.dataPath() + "1.png") &&
                    QFile::remove(fixture.dataPath() + "3.png"));
        if (refusal == u"capacity")
            for (int k = 4; k < 999; ++k)
                QVERIFY(
                    QFile(fixture.dataPath() + QStringLiteral("spare%1").arg(k)).open(QIODevice::WriteOnly));
        fillInputs(harness, source("c.png"));
        if (refusal.startsWith(u"no picture"))
            ui.addPathBox->writeText(QString());
        if (refusal == u"no description")
            ui.addDescriptionBox->writeText(QString());
        if (refusal == u"no category")
            ui.addCategoryBox->setCurrentItem(-1);
        if (refusal == u"no category at all")
            ui.addCategoryBox->clear();
        harness.scripted.messages.answers.push_back(
            refusal == u"no picture yes" ? MessageBoxService::Answer::Yes : MessageBoxService::Answer::No);
        clickAdd(harness);
        QCOMPARE(harness.scripted.messages.shown.first().text, message);
        QCOMPARE(harness.library.pictureStore.recordCount(), 3);
        QVERIFY(!QFile::exists(fixture.dataPath() + "4.png"));
        QCOMPARE(harness.scripted.fileDialog.opened.size(), refusal == u"no picture yes" ? 2 : 1);
        if (refusal == u"capacity" || refusal == u"missing files") {
            QCOMPARE(harness.scripted.messages.shown.first().style, MessageBoxService::Style::Warning);
            QCOMPARE(harness.scripted.messages.shown.first().title, QStringLiteral("用户请注意："));
            // Files put back make room again; only the real limit stops adding for the run.
            QCOMPARE(ui.addButton->isEnabled(), refusal == u"missing files");
        } else {
            QVERIFY(ui.addButton->isEnabled());
            QCOMPARE(ui.addDescriptionBox->text().isEmpty(), refusal == u"no description");
        }
    }

    // Each picture added in a run is counted with the others: one file more than records (the
    // default picture) takes any number of adds, each shown and found at once.
    void addsFollowOneAnotherInOneRun() {
        LibraryFixture fixture({.records = 3});
        WindowHarness harness(fixture.path());
        MainWindowControls& ui = harness.ui();
        for (int n = 4; n <= 6; ++n) {
            fillInputs(harness, source(QStringLiteral("d%1.png").arg(n)));
            ui.addDescriptionBox->writeText(QStringLiteral("第%1张新图").arg(n));
            clickAdd(harness);
            QCOMPARE(harness.lastMessages(), QStringList{QStringLiteral("第%1张图片添加成功！").arg(n)});
            QCOMPARE(ui.previewSerialLabel->text(), QString::number(n));
            QCOMPARE(ui.recordList->cell(ui.recordList->currentRowIndex(), 1),
                     QStringLiteral("第%1张新图").arg(n));
        }
        QVERIFY(ui.addButton->isEnabled());
        QCOMPARE(harness.column(0), (QStringList{"1", "2", "3", "4", "5", "6"}));
        ui.recordList->setCurrentRowIndex(4);
        QCOMPARE(ui.previewSerialLabel->text(), QStringLiteral("5"));
        ui.searchBox->writeText(QStringLiteral("第5张新图"));
        QCOMPARE(ui.hitCountLabel->text(), QStringLiteral("1"));
    }

    void failedCopyAddsNothing() {
        LibraryFixture fixture({.records = 2});
        WindowHarness harness(fixture.path());
        const QString path = m_sources.filePath("vanishing.png");
        QVERIFY(LibraryFixture::writePicture(path));
        fillInputs(harness, path);
        QVERIFY(QFile::remove(path));
        clickAdd(harness);
        QVERIFY(harness.lastMessages()[0].startsWith(QStringLiteral("图片没有添加：")));
        QCOMPARE(harness.library.pictureStore.recordCount(), 2);
        QCOMPARE(harness.ui().recordCountLabel->text(), QStringLiteral("2"));
        QCOMPARE(QDir(fixture.dataPath()).entryList(QDir::Files | QDir::Hidden).size(), 3);
        QCOMPARE(harness.ui().addPathBox->text(), path); // the inputs stay for another try
    }

    void killedAddLeavesAConsistentLibrary_data() {
        QTest::addColumn<int>("killAfterMs");
        for (int ms : {0, 3, 10, 25, 60})
            QTest::addRow("%d ms", ms) << ms;
    }
    void killedAddLeavesAConsistentLibrary() {
        QFETCH(int, killAfterMs);
        LibraryFixture fixture({.records = 1});
        // A large source file widens the window in which the copy is under way.
        const QString big = m_sources.filePath("big.bmp");
        if (!QFile::exists(big))
            QVERIFY(LibraryFixture::writePicture(big, 2000, 1500, "BMP"));
        QProcess adder;
        adder.start(QStringLiteral(ADD_LOOP), {fixture.path(), big});
        QVERIFY(adder.waitForStarted());
        QTest::qWait(killAfterMs + 150); // the store's key derivation takes a moment first
        ::kill(pid_t(adder.processId()), SIGKILL);
        QVERIFY(adder.waitForFinished());

        WindowHarness harness(fixture.path()); // start-up settles an interrupted add
        PictureStore& store = harness.library.pictureStore;
        const QStringList files = QDir(fixture.dataPath()).entryList(QDir::Files | QDir::Hidden);
        for (const QString& name : files)
            QVERIFY2(!name.startsWith('.'), qPrintable(name));
        for (int n = 1; n <= store.recordCount(); ++n) {
            store.goTo(n);
            QCOMPARE(store.readText(1), QString::number(n));
            QVERIFY2(files.contains(store.readText(2)), qPrintable(store.readText(2)));
        }
        // Besides the records' files and the default picture there is at most the next record's
        // file, when the kill came between its move and its record.
        const int strays = int(files.size()) - store.recordCount() - 1;
        QVERIFY2(strays == 0 ||
                     (strays == 1 && files.contains(QString::number(store.recordCount() + 1) + ".bmp")),
                 qPrintable(files.join(' ')));
    }

    void noStoreRefusesToAdd() {
        LibraryFixture fixture({.records = 1});
        QVERIFY(QFile::remove(fixture.storePath()));
        WindowHarness harness(fixture.path());
        fillInputs(harness, source("e.png"));
        clickAdd(harness);
        QVERIFY(harness.lastMessages()[0].contains(QStringLiteral("没有打开")));
        QVERIFY(!QFile::exists(fixture.storePath()));
    }
};

QTEST_MAIN(TestPictureAdder)
#include "TestPictureAdder.moc"
