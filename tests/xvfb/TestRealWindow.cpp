#include "CaptionedPictures.h"
#include "FakeProgram.h"
#include "LibraryFixture.h"
#include "PictureEncoding.h"
#include "ReadOnlyLibrary.h"
#include "ScriptedServices.h"
#include "app/InterfaceLanguage.h"
#include "app/MainWindow.h"
#include "app/controls/GroupBox.h"
#include "app/platform/QtPlatformServices.h"
#include "library/LibraryState.h"
#include "library/filing/LibraryFolder.h"

#include <QAccessible>
#include <QClipboard>
#include <QDropEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QtTest>

namespace {

// Runs an X tool to its end; gives what it printed.
QString x11Tool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(20000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

void pressKeys(const QStringList& keys) {
    x11Tool("xdotool", QStringList{"key", "--delay", "50"} + keys);
}

// The main window on scripted message boxes but the real hot key and clipboard.
struct RealWindow {
    explicit RealWindow(const QString& folder)
        : services{scripted.messages, scripted.fileDialog, scripted.addresses, clipboard,
                   hotKeys,           scripted.passwords, focusReturn,         windowShelf} {
        LibraryFolder::enter(folder);
        InterfaceLanguage::useInterfaceFont();
        window = std::make_unique<MainWindow>(services, library);
        started = !window->startUp();
        window->show();
        window->drawWhileMapping();
    }
    ScriptedServices scripted;
    QtClipboard clipboard;
    X11HotKeys hotKeys;
    X11FocusReturn focusReturn;
    X11WindowShelf windowShelf;
    PlatformServices services;
    LibraryState library;
    std::unique_ptr<MainWindow> window;
    bool started = false;

    // Waits for the window to show and gives it the focus, as a user's click on it would.
    bool shownWithFocus() {
        if (!QTest::qWaitForWindowExposed(window.get()))
            return false;
        window->activateWindow();
        return QTest::qWaitFor([this] { return window->isActiveWindow(); });
    }
};

// What the X server really shows of `widget`, in the widget's own coordinates.
QImage onScreen(QWidget* widget) {
    const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
    return widget->screen()
        ->grabWindow(0, origin.x(), origin.y(), widget->width(), widget->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Pixels of `image` inside `area` that are clearly red, as the red labels draw their text.
int redPixels(const QImage& image, const QRect& area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.red() > 160 && c.green() < 100 && c.blue() < 100;
        }
    return count;
}

// Clicks the left mouse button at a point of the screen as a user would, `clicks` times in a row.
void clickAt(const QPoint& point, int clicks = 1) {
    x11Tool("xdotool", {"mousemove", "--sync", QString::number(point.x()), QString::number(point.y()),
                        "click", "--repeat", QString::number(clicks), "--delay", "80", "1"});
}

void clickOn(QWidget* widget) {
    clickAt(widget->mapToGlobal(widget->rect().center()));
}

// Clicks the list in the middle of a cell of the given visible row (0 the top one).
void clickCell(ListView* list, int visibleRow, int column, int clicks = 1) {
    const int rowHeight = list->verticalHeader()->defaultSectionSize();
    const int x = column == 0 ? list->columnWidth(0) / 2 : list->columnWidth(0) + list->columnWidth(1) / 2;
    clickAt(list->viewport()->mapToGlobal(QPoint(x, visibleRow * rowHeight + rowHeight / 2)), clicks);
}

void clickVisibleRow(ListView* list, int visibleRow) {
    clickCell(list, visibleRow, 0);
}

// The X window of the program started as a process of its own, once it shows; empty when none
// appeared.
QString programWindow() {
    return x11Tool("xdotool",
                   {"search", "--sync", "--onlyvisible", "--name", QStringLiteral("溯昙图片管理器 V4.O")})
        .split('\n')
        .first();
}

// Where the X window `id` lies on the screen (no window manager frames it here).
QPoint windowPosition(const QString& id) {
    const QString geometry = x11Tool("xdotool", {"getwindowgeometry", id});
    const QRegularExpressionMatch position = QRegularExpression("Position: (\\d+),(\\d+)").match(geometry);
    return position.hasMatch() ? QPoint(position.captured(1).toInt(), position.captured(2).toInt()) : QPoint();
}

void typeText(const QString& text) {
    x11Tool("xdotool", {"type", "--delay", "40", text});
}

// The colour the X server shows in the middle of the picture box.
QColor pictureCentre(PictureBox* box) {
    const QImage shown = onScreen(box);
    return shown.pixelColor(shown.width() / 2, shown.height() / 2);
}

// Ctrl+V with the focus on the list, as a user pastes into the window; the clipboard's picture is
// taken once the add area names it `shownAs`.
void pasteWithTheKey(MainWindowControls& ui, const QString& shownAs) {
    clickVisibleRow(ui.recordList, 0);
    QTRY_VERIFY(ui.recordList->hasFocus());
    pressKeys({"ctrl+v"});
    QTRY_COMPARE(ui.addPathBox->text(), shownAs);
}

// A 64 x 48 picture of kBlue, to be told on the clipboard and in drops.
const QColor kBlue(40, 90, 220);
bool writeBluePicture(const QString& path) {
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(kBlue);
    return picture.save(path);
}

} // namespace

class TestRealWindow : public QObject {
    Q_OBJECT
  private slots:
    void programShowsItsWindowAndEscapeClosesIt() {
        QTemporaryDir dir;
        const QString library = dir.filePath("library");
        QCOMPARE(QProcess::execute(STORE_TOOL, {"demo", library}), 0);
        QVERIFY(QFile::copy(PROGRAM, library + "/picture-manager"));
        QProcess program;
        program.start(library + "/picture-manager", {});
        QVERIFY(program.waitForStarted());
        const QString id = programWindow();
        QVERIFY2(!id.isEmpty(), "the window did not appear");
        const QString geometry = x11Tool("xdotool", {"getwindowgeometry", id});
        QVERIFY2(geometry.contains("Geometry: 655x511"), qPrintable(geometry));
        // The icon follows the first paint.
        QTRY_VERIFY(x11Tool("xprop", {"-id", id, "_NET_WM_ICON"}).contains("Icon (32 x 32)"));
        QTest::qWait(500); // let it paint before the picture is taken
        x11Tool("import", {"-window", id, SCREENSHOT});
        QVERIFY(QFile::exists(SCREENSHOT));
        x11Tool("xdotool", {"windowfocus", "--sync", id});
        pressKeys({"Escape"});
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(QFile::exists(library + QStringLiteral("/配置.ini")));
    }

    // The session ends (SIGTERM) while a description is being typed in its cell: the program ends
    // as when its window is closed, with the description kept.
    void descriptionBeingTypedIsKeptWhenTheSessionEnds() {
        LibraryFixture fixture({.records = 2});
        QProcess program;
        program.start(PROGRAM, {fixture.path()});
        QVERIFY(program.waitForStarted());
        const QString id = programWindow();
        QVERIFY2(!id.isEmpty(), "the window did not appear");
        const QPoint origin = windowPosition(id);
        // The editing mode's tick (at its place in the window's layout), its notice answered.
        clickAt(origin + QPoint(160, 49));
        const QString notice =
            x11Tool("xdotool", {"search", "--sync", "--onlyvisible", "--name", "注意：正在修改数据："}).split('\n').first();
        QVERIFY2(!notice.isEmpty(), "no notice of the editing mode");
        x11Tool("xdotool", {"windowfocus", "--sync", notice, "key", "Return"});
        QTRY_VERIFY(x11Tool("xdotool", {"search", "--onlyvisible", "--name", "注意：正在修改数据："}).isEmpty());
        // A double click on the first row's description opens it for editing.
        clickAt(origin + QPoint(110, 68), 2);
        QTest::qWait(300);
        x11Tool("xdotool", {"windowfocus", "--sync", id});
        typeText("typed as the session ended");
        QTest::qWait(300);

        program.terminate();
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QProcess list;
        list.start(STORE_TOOL, {"list", fixture.path(), "--search", "typed as the session ended"});
        QVERIFY(list.waitForFinished(60000));
        QCOMPARE(QString::fromUtf8(list.readAllStandardOutput()).section('\t', 0, 0), QStringLiteral("1"));
    }

    // The window is painted without waiting for its default picture, and the picture follows on
    // its own once decoded, with no event from outside.
    void largeDefaultPictureFollowsTheFirstPaint() {
        LibraryFixture fixture({.records = 2});
        // Noise makes it as slow to decode as a photograph.
        QImage large(6000, 4000, QImage::Format_RGB32);
        quint32 state = 1;
        for (int y = 0; y < large.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(large.scanLine(y));
            for (int x = 0; x < large.width(); ++x) {
                state ^= state << 13, state ^= state >> 17, state ^= state << 5;
                const int noise = int(state & 7) - 4;
                line[x] = qRgb(230 + noise, 120 + noise, 20 + noise);
            }
        }
        QVERIFY(large.save(fixture.dataPath() + "001.jpg", "JPG"));
        RealWindow real(fixture.path());
        QVERIFY(QTest::qWaitForWindowExposed(real.window.get()));
        const auto isOrange = [](QColor c) {
            return std::abs(c.red() - 230) < 8 && std::abs(c.green() - 120) < 8 &&
                   std::abs(c.blue() - 20) < 8;
        };
        QTRY_VERIFY(isOrange(pictureCentre(real.window->controls().pictureBox)));
    }

    // A hot key setting that cannot be used leaves the program without one and says so where a
    // user started from the desktop sees it: in the status bar.
    void unusableHotKeyIsSaid() {
        LibraryFixture fixture({.records = 3});
        QProcess program;
        program.start(PROGRAM, {"--hotkey", "Meta+Tab", fixture.path()});
        QVERIFY(program.waitForStarted());
        const QString id = programWindow();
        QVERIFY2(!id.isEmpty(), "the window did not appear");
        QTest::qWait(500);
        x11Tool("import", {"-window", id, SCREENSHOT_DIR "/unusable-hot-key.png"});
        program.terminate();
        QVERIFY(program.waitForFinished(20000));
        const QString err = QString::fromLocal8Bit(program.readAllStandardError());
        QVERIFY2(err.contains("--hotkey: \"Meta+Tab\" cannot be the hot key") &&
                     err.contains("running without a hot key"),
                 qPrintable(err));
        // The word about the hot key stands in the status bar instead of its panels: where the
        // second panel shows "制作者：苇岚" nothing dark is drawn now.
        const QImage shot =
            QImage(SCREENSHOT_DIR "/unusable-hot-key.png").convertToFormat(QImage::Format_RGB32);
        QVERIFY(!shot.isNull());
        int dark = 0;
        for (int y = shot.height() - 16; y < shot.height() - 2; ++y)
            for (int x = 550; x < shot.width() - 4; ++x)
                dark += qGray(shot.pixel(x, y)) < 100;
        QCOMPARE(dark, 0);
    }

    void hotKeyStepsFromAnotherProgram() {
        LibraryFixture fixture({.records = 40});
        RealWindow real(fixture.path());
        QVERIFY(real.started);
        QVERIFY(QTest::qWaitForWindowExposed(real.window.get()));
        // The key is grabbed with the icon, once the window is painted.
        QTRY_VERIFY(!real.window->windowIcon().isNull());
        MainWindowControls& ui = real.window->controls();
        QCOMPARE(ui.previewSerialLabel->text(), QStringLiteral("1"));

        QProcess other;
        other.start("xmessage", {"-geometry", "+900+600", "another program"});
        QVERIFY(other.waitForStarted());
        const QString otherId =
            x11Tool("xdotool", {"search", "--sync", "--onlyvisible", "--name", "xmessage"});
        QVERIFY(!otherId.isEmpty());
        x11Tool("xdotool", {"windowfocus", "--sync", otherId.split('\n').first()});
        QTRY_VERIFY(!real.window->isActiveWindow());
        // The key is taken from other programs once the program knows it is no longer active.
        QTRY_VERIFY(QGuiApplication::applicationState() != Qt::ApplicationActive);

        pressKeys({"Down"});
        QTRY_COMPARE(ui.previewSerialLabel->text(), QStringLiteral("2"));
        pressKeys({"Num_Lock", "Down", "Num_Lock"}); // Num Lock is no modifier to the user
        QTRY_COMPARE(ui.previewSerialLabel->text(), QStringLiteral("3"));
        pressKeys({"ctrl+Down"}); // another key combination is not ours
        QTest::qWait(300);
        QCOMPARE(ui.previewSerialLabel->text(), QStringLiteral("3"));
        other.kill();
        other.waitForFinished();

        // In our own list Down steps through the hot key; the list never moves by itself.
        x11Tool("xdotool", {"windowfocus", "--sync", QString::number(real.window->winId())});
        QTRY_VERIFY(real.window->isActiveWindow());
        ui.recordList->setFocus();
        pressKeys({"Down"});
        QTRY_COMPARE(ui.previewSerialLabel->text(), QStringLiteral("4"));
        QTest::qWait(200);
        QCOMPARE(ui.recordList->currentRowIndex(), 3);
        QCOMPARE(ui.previewSerialLabel->text(), QStringLiteral("4"));
    }

    // While the window is active the hot key is its controls' own: Down chooses in a combo box and
    // the preview stays; in the list Down, Right and Left step, as often as pressed.
    void keysInTheProgramsOwnWindowAreItsControls() {
        LibraryFixture fixture({.records = 40});
        RealWindow real(fixture.path());
        QVERIFY(QTest::qWaitForWindowExposed(real.window.get()));
        QTRY_VERIFY(!real.window->windowIcon().isNull());  // the hot key is registered
        QCOMPARE(real.scripted.hotKeys.grabbed.size(), 0); // the real one, not the script's
        real.window->activateWindow();
        QTRY_VERIFY(real.window->isActiveWindow());
        MainWindowControls& ui = real.window->controls();
        for (int k = 0; k < 3; ++k)
            ui.addCategoryBox->insertValueItem(k, QStringLiteral("       类%1       ").arg(k + 1), k + 1);
        ui.addCategoryBox->setCurrentItem(0);
        ui.addCategoryBox->setFocus();
        pressKeys({"Down"});
        QTRY_COMPARE(ui.addCategoryBox->currentItem(), 1);
        pressKeys({"Down"});
        QTRY_COMPARE(ui.addCategoryBox->currentItem(), 2);
        QTest::qWait(200);
        QCOMPARE(ui.previewSerialLabel->text(), QStringLiteral("1"));

        ui.recordList->setFocus();
        pressKeys({"Right", "Right"});
        QTRY_COMPARE(ui.previewSerialLabel->text(), QStringLiteral("3"));
        pressKeys({"Left"});
        QTRY_COMPARE(ui.previewSerialLabel->text(), QStringLiteral("2"));
        pressKeys({"Down"});
        QTRY_COMPARE(ui.previewSerialLabel->text(), QStringLiteral("3"));
        QTest::qWait(200);
        QCOMPARE(ui.recordList->currentRowIndex(), 2);
    }

    void rightArrowOnNextButtonSteps() {
        LibraryFixture fixture({.records = 40});
        RealWindow real(fixture.path());
        QVERIFY(real.shownWithFocus());
        MainWindowControls& ui = real.window->controls();
        ui.nextPictureButton->setFocus();
        pressKeys({"Right"});
        QTRY_COMPARE(ui.previewSerialLabel->text(), QStringLiteral("2"));
        QVERIFY(ui.recordList->hasFocus());
        ui.nextPictureButton->setFocus();
        pressKeys({"Left"});
        QTRY_COMPARE(ui.previewSerialLabel->text(), QStringLiteral("1"));
    }

    // F11 from the search box: the picture over the whole screen on black, shrunk to fit; the
    // arrow keys step as the window does; Esc leaves the view and keeps the window, whose preview
    // shows the record on show.
    void fullScreenViewShowsAndStepsThePreview() {
        LibraryFixture fixture({.records = 5});
        QImage big(2000, 1500, QImage::Format_RGB32);
        big.fill(QColor(30, 30, 200));
        QVERIFY(big.save(fixture.dataPath() + "1.png"));
        big.fill(QColor(200, 30, 30));
        QVERIFY(big.save(fixture.dataPath() + "2.png"));
        big.fill(QColor(30, 200, 30));
        QVERIFY(big.save(fixture.dataPath() + "3.png"));
        RealWindow real(fixture.path());
        QVERIFY(QTest::qWaitForWindowExposed(real.window.get()));
        QTRY_VERIFY(!real.window->windowIcon().isNull()); // the hot key is grabbed
        real.window->activateWindow();
        QTRY_VERIFY(real.window->isActiveWindow());
        MainWindowControls& ui = real.window->controls();
        ui.searchBox->setFocus();
        pressKeys({"F11"});
        FullScreenView* view = real.window->fullScreenView();
        QTRY_VERIFY(view->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(view));
        QTRY_VERIFY(view->isActiveWindow());
        const QRect screen = view->screen()->geometry();
        QCOMPARE(view->geometry(), screen);

        const QPoint screenCentre(screen.width() / 2, screen.height() / 2);
        pressKeys({"Right"}); // record 2, the big red picture
        QTRY_COMPARE(ui.previewSerialLabel->text(), QStringLiteral("2"));
        // Drawn once decoded (the machine may be busy with other tests).
        QTRY_VERIFY(onScreen(view).pixelColor(screenCentre).red() > 180);
        const QImage shown = onScreen(view);
        // 2000x1500 in 1280x1024: 1280x960, with black bands of 32 above and below.
        const QColor centre = shown.pixelColor(screenCentre);
        QVERIFY2(centre.red() > 180 && centre.green() < 60, qPrintable(centre.name()));
        QCOMPARE(shown.pixelColor(screen.width() / 2, 10), QColor(Qt::black));
        QVERIFY(shown.pixelColor(screen.width() / 2, 40).red() > 180);
        shown.save(QStringLiteral(SCREENSHOT_DIR) + "/full-screen-view.png");

        // Down is also the global hot key: one press, one step, to the picture read ahead at
        // screen size meanwhile.
        pressKeys({"Down"});
        QTRY_COMPARE(ui.previewSerialLabel->text(), QStringLiteral("3"));
        QTest::qWait(300);
        QCOMPARE(ui.previewSerialLabel->text(), QStringLiteral("3"));
        QTRY_VERIFY(onScreen(view).pixelColor(screenCentre).green() > 180);
        const QColor green = onScreen(view).pixelColor(screenCentre);
        QVERIFY2(green.green() > 180 && green.red() < 60, qPrintable(green.name()));
        pressKeys({"Left", "Left"});
        QTRY_COMPARE(ui.previewSerialLabel->text(), QStringLiteral("1"));
        pressKeys({"Escape"});
        QTRY_VERIFY(!view->isVisible());
        QVERIFY(real.window->isVisible());
        QCOMPARE(ui.previewSerialLabel->text(), QStringLiteral("1"));
        const QPoint previewCentre = ui.pictureBox->mapTo(real.window.get(), ui.pictureBox->rect().center());
        QTRY_VERIFY(onScreen(real.window.get()).pixelColor(previewCentre).blue() > 180);
    }

    // A library with one file more than its records (the default picture) takes picture after
    // picture in one run, and each is shown, found and edited at once.
    void picturesAddedInOneRunAreShownAndFound() {
        LibraryFixture fixture({.records = 3});
        QTemporaryDir sources;
        const QList<QColor> colours{QColor(220, 30, 30), QColor(30, 200, 30), QColor(30, 30, 220)};
        RealWindow real(fixture.path());
        QVERIFY(real.shownWithFocus());
        MainWindowControls& ui = real.window->controls();
        ui.addCategoryBox->insertValueItem(0, QStringLiteral("       风景       "), 1);
        ScriptedMessageBox& messages = real.scripted.messages;
        // The store tool reads the library while each add's message waits for the user.
        QStringList listedWhileShown;
        messages.whileShown = [&](const ScriptedMessageBox::Shown&) {
            QProcess list;
            list.start(STORE_TOOL, {"list", fixture.path()});
            listedWhileShown.append(list.waitForFinished(20000) && list.exitCode() == 0
                                        ? QString::fromUtf8(list.readAllStandardOutput())
                                        : QString::fromUtf8(list.readAllStandardError()));
        };
        const auto lastSaid = [&messages] {
            return messages.shown.isEmpty() ? QString() : messages.shown.last().text;
        };
        for (int k = 0; k < 3; ++k) {
            QImage picture(60, 40, QImage::Format_RGB32);
            picture.fill(colours[k]);
            const QString path = sources.filePath(QStringLiteral("new%1.png").arg(k));
            QVERIFY(picture.save(path));
            real.scripted.fileDialog.answers.push_back(path);
            clickOn(ui.browseButton);
            QTRY_COMPARE(ui.addPathBox->text(), path);
            clickOn(ui.addDescriptionBox);
            QTRY_VERIFY(ui.addDescriptionBox->hasFocus());
            typeText(QStringLiteral("giraffe%1").arg(k + 4));
            QTRY_COMPARE(ui.addDescriptionBox->text(), QStringLiteral("giraffe%1").arg(k + 4));
            ui.addCategoryBox->setCurrentItem(0);
            clickOn(ui.addButton);
            QTRY_COMPARE(lastSaid(), QStringLiteral("第%1张图片添加成功！").arg(k + 4));
        }
        for (const auto& shown : messages.shown)
            QVERIFY2(!shown.text.contains(QStringLiteral("999")), qPrintable(shown.text));
        QCOMPARE(listedWhileShown.size(), 3);
        for (int k = 0; k < 3; ++k)
            QVERIFY2(listedWhileShown[k].contains(QStringLiteral("\tgiraffe%1\t").arg(k + 4)),
                     qPrintable(listedWhileShown[k]));
        messages.whileShown = {};
        QVERIFY(ui.addButton->isEnabled());
        QCOMPARE(ui.recordCountLabel->text(), QStringLiteral("6"));

        // The last one is the current row and is on preview, drawn.
        ListView* list = ui.recordList;
        QCOMPARE(list->currentRowIndex(), 5);
        QCOMPARE(ui.previewSerialLabel->text(), QStringLiteral("6"));
        QTRY_COMPARE(pictureCentre(ui.pictureBox), colours[2]);
        QTest::qWait(300); // let it paint before the picture is taken
        onScreen(real.window.get()).save(SCREENSHOT_DIR "/window-after-adds.png");
        clickVisibleRow(list, 0);
        QTRY_COMPARE(ui.previewSerialLabel->text(), QStringLiteral("1"));
        QTRY_COMPARE(pictureCentre(ui.pictureBox), QColor(160, 100, 200)); // the fixture's picture
        clickVisibleRow(list, 5);
        QTRY_COMPARE(ui.previewSerialLabel->text(), QStringLiteral("6"));
        QTRY_COMPARE(pictureCentre(ui.pictureBox), colours[2]);

        // The second one is found by its description, and an edit of it in place is found by the
        // next search and shown over its picture.
        const auto searchFindsRecord5 = [&](const QString& text) {
            clickOn(ui.searchBox);
            QTRY_COMPARE(ui.searchBox->text(), QString());
            typeText(text);
            QTRY_COMPARE(ui.hitCountLabel->text(), QStringLiteral("1"));
            QTRY_COMPARE(list->rowCount(), 1);
            QCOMPARE(list->cell(0, 0), QStringLiteral("5"));
        };
        searchFindsRecord5(QStringLiteral("giraffe5"));
        clickVisibleRow(list, 0);
        QTRY_COMPARE(ui.previewSerialLabel->text(), QStringLiteral("5"));
        QTRY_COMPARE(pictureCentre(ui.pictureBox), colours[1]);
        ui.editInPlaceCheckBox->setChecked(true);
        clickCell(list, 0, 1, 2);
        QTRY_VERIFY(ui.inPlaceDescriptionBox->isVisible());
        pressKeys({"ctrl+a"});
        typeText(QStringLiteral("zebra"));
        pressKeys({"Return"});
        QTRY_VERIFY(ui.inPlaceDescriptionBox->isHidden());
        QCOMPARE(ui.previewDescriptionLabel->text(), QStringLiteral("zebra"));
        QCOMPARE(list->cell(0, 1), QStringLiteral("zebra"));
        searchFindsRecord5(QStringLiteral("zebra"));
        QTest::qWait(300);
        onScreen(real.window.get()).save(SCREENSHOT_DIR "/window-after-edit.png");

        // Steps after a look at each picture (their neighbours read ahead meanwhile) show the
        // pictures of their records, the added ones included.
        const QList<std::pair<KeyButton*, QColor>> steps{{ui.nextPictureButton, colours[2]},
                                                         {ui.previousPictureButton, colours[1]},
                                                         {ui.previousPictureButton, colours[0]},
                                                         {ui.nextPictureButton, colours[1]}};
        for (const auto& [button, colour] : steps) {
            QTest::qWait(500);
            clickOn(button);
            QTRY_COMPARE(pictureCentre(ui.pictureBox), colour);
        }
        QCOMPARE(ui.previewSerialLabel->text(), QStringLiteral("5"));
    }

    // An animated WebP comes in through 浏览 and 添加 as N.webp, and its frames take turns on the
    // screen as an animated GIF's do.
    void animatedWebpIsAddedAndPlays() {
        LibraryFixture fixture({.records = 3});
        QTemporaryDir sources;
        QImage red(60, 40, QImage::Format_RGB32), blue(60, 40, QImage::Format_RGB32);
        red.fill(QColor(220, 30, 30));
        blue.fill(QColor(30, 30, 220));
        const QString path = sources.filePath(QStringLiteral("动图.webp"));
        const QByteArray webp = animatedWebp({red, blue}, 300);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(webp) == webp.size());
        file.close();
        RealWindow real(fixture.path());
        QVERIFY(real.shownWithFocus());
        MainWindowControls& ui = real.window->controls();
        ui.addCategoryBox->insertValueItem(0, QStringLiteral("       风景       "), 1);
        real.scripted.fileDialog.answers.push_back(path);
        clickOn(ui.browseButton);
        QTRY_COMPARE(ui.addPathBox->text(), path);
        clickOn(ui.addDescriptionBox);
        QTRY_VERIFY(ui.addDescriptionBox->hasFocus());
        typeText(QStringLiteral("dancing"));
        QTRY_COMPARE(ui.addDescriptionBox->text(), QStringLiteral("dancing"));
        ui.addCategoryBox->setCurrentItem(0);
        clickOn(ui.addButton);
        QTRY_VERIFY(!real.scripted.messages.shown.isEmpty());
        QCOMPARE(real.scripted.messages.shown.last().text, QStringLiteral("第4张图片添加成功！"));
        QCOMPARE(real.library.pictures.fileName(4), QStringLiteral("4.webp"));
        QVERIFY(QFileInfo(fixture.dataPath() + QStringLiteral("4.webp")).isFile());

        // Over a second and a half the preview shows both frames, each more than once; then so does
        // the full-screen view.
        QTRY_COMPARE(ui.previewSerialLabel->text(), QStringLiteral("4"));
        const auto takesTurns = [&](const std::function<QColor()>& centre) {
            int reds = 0, blues = 0, changes = 0;
            QColor last;
            for (int k = 0; k < 30; ++k) {
                QTest::qWait(50);
                const QColor seen = centre();
                reds += seen == red.pixelColor(0, 0);
                blues += seen == blue.pixelColor(0, 0);
                changes += last.isValid() && seen != last;
                last = seen;
            }
            return reds >= 5 && blues >= 5 && changes >= 3;
        };
        QVERIFY(takesTurns([&] { return pictureCentre(ui.pictureBox); }));
        onScreen(real.window.get()).save(SCREENSHOT_DIR "/window-animated-webp.png");
        pressKeys({"F11"});
        FullScreenView* view = real.window->fullScreenView();
        QTRY_VERIFY(view->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(view));
        QVERIFY(takesTurns([&] {
            const QImage shown = onScreen(view);
            return shown.pixelColor(shown.width() / 2, shown.height() / 2);
        }));
        pressKeys({"Escape"});
        QTRY_VERIFY(!view->isVisible());
    }

    // The store password set for the program is handed to no program it starts: the opener of 加群
    // runs without it, and the program's own environment no longer holds it.
    void storePasswordIsHandedToNoOtherProgram() {
        LibraryFixture fixture({.records = 2});
        QTemporaryDir bin;
        const QString seen = bin.filePath("environment");
        QVERIFY(writeFakeProgram(bin.filePath("xdg-open"), "env > '" + seen.toUtf8() + ".part' && mv '" +
                                                               seen.toUtf8() + ".part' '" + seen.toUtf8() +
                                                               "'"));
        const QString password = QStringLiteral("Pin9Ta8Luo7Ke6Sha"); // the library's default, set by hand
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("PICTURE_STORE_PASSWORD", password);
        environment.insert("PATH", bin.path() + ":" + environment.value("PATH"));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(PROGRAM, {fixture.path()});
        QVERIFY(program.waitForStarted());
        const QString id = programWindow();
        QVERIFY2(!id.isEmpty(), "the window did not appear");
        // 加群: joinGroupButton at (303, 10) in feedbackGroup at (8, 66) in categoryGroup at (272, 2), 56
        // x 24.
        x11Tool("xdotool", {"mousemove", "--window", id, "611", "90", "click", "1"});
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(seen), 10000);
        QFile handedOn(seen);
        QVERIFY(handedOn.open(QIODevice::ReadOnly));
        const QByteArray openerEnvironment = handedOn.readAll();
        QVERIFY(openerEnvironment.contains("PATH="));
        QVERIFY(!openerEnvironment.contains("PICTURE_STORE_PASSWORD"));
        QVERIFY(!openerEnvironment.contains(password.toUtf8()));
        // The environment block the program keeps holds neither the password nor its setting, whose
        // length would show even wiped (readable to root or the same user only).
        QFile own(QStringLiteral("/proc/%1/environ").arg(program.processId()));
        if (own.open(QIODevice::ReadOnly)) {
            const QByteArray block = own.readAll();
            QVERIFY(block.contains("PATH="));
            QVERIFY(!block.contains(password.toUtf8()));
            QVERIFY(!block.contains("PICTURE_STORE_PASSWORD="));
        }
        program.terminate();
        QVERIFY(program.waitForFinished(20000));
    }

    void hitCountHidesTheTotalsItLiesOver() {
        LibraryFixture fixture({.records = 65});
        RealWindow real(fixture.path());
        QVERIFY(QTest::qWaitForWindowExposed(real.window.get()));
        MainWindowControls& ui = real.window->controls();
        QTest::qWait(300);
        onScreen(real.window.get()).save(SCREENSHOT_DIR "/window-after-start-up.png");

        ui.searchBox->writeText(QStringLiteral("6"));
        QVERIFY(!ui.hitCountCaption->isHidden());
        QTRY_COMPARE(ui.recordList->rowCount(), 12); // the blank rows are gone
        QTest::qWait(300);
        const QImage window = onScreen(real.window.get());
        window.save(SCREENSHOT_DIR "/window-during-search.png");
        // Under hitCountCaption only its own black text and the hit count of hitCountLabel show: none of the
        // red of the page and picture totals it lies over.
        const QRect hits = ui.hitCountLabel->geometry();
        const QRect line = ui.hitCountCaption->geometry();
        QCOMPARE(redPixels(window, QRect(line.left(), line.top(), hits.left() - line.left(), line.height())),
                 0);
        QCOMPARE(redPixels(window,
                           QRect(hits.right() + 1, line.top(), line.right() - hits.right(), line.height())),
                 0);
        QCOMPARE(redPixels(window, hits),
                 redPixels(ui.hitCountLabel->grab().toImage(), ui.hitCountLabel->rect()));
    }

    // The notice of a library that may only be read stands alone in the status bar: the panels it
    // replaces ("制作者：苇岚" at the right end among them) are not drawn under it.
    void readOnlyNoticeIsDrawnAloneInTheStatusBar() {
        LibraryFixture fixture({.records = 2});
        QImage bar;
        QString notice;
        int noticeEnd = 0;
        {
            // The screenshot is saved once the test is itself again: acting as another user, it
            // may not write to the build's folder.
            const ReadOnlyLibrary readOnly(fixture);
            RealWindow real(fixture.path());
            QVERIFY(QTest::qWaitForWindowExposed(real.window.get()));
            QTest::qWait(300);
            const QStatusBar* statusBar = real.window->controls().statusBar;
            notice = statusBar->currentMessage();
            noticeEnd = 8 + statusBar->fontMetrics().horizontalAdvance(notice);
            bar = onScreen(real.window->controls().statusBar);
        }
        bar.save(SCREENSHOT_DIR "/read-only-notice.png");
        QCOMPARE(notice, QStringLiteral("这个图库只能读取：可以浏览、搜索和复制图片，不能添加、修改或删除"));
        QVERIFY(noticeEnd > 100 && noticeEnd < bar.width() - 100);
        const auto darkPixels = [&bar](int left, int right) {
            int count = 0;
            for (int y = 3; y < bar.height() - 3; ++y)
                for (int x = left; x < right; ++x)
                    count += qGray(bar.pixel(x, y)) < 100;
            return count;
        };
        QVERIFY(darkPixels(0, noticeEnd) > 100);
        QCOMPARE(darkPixels(noticeEnd + 8, bar.width() - 4), 0);
    }

    // On a red picture the red serial and description over it are read by their white ring, and
    // the serial is drawn inside the picture's frame, which stays whole.
    void captionsOverARedPictureCanBeRead() {
        LibraryFixture fixture({.records = 2});
        QImage red(748, 504, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(fixture.dataPath() + "2.png"));
        RealWindow real(fixture.path());
        QVERIFY(QTest::qWaitForWindowExposed(real.window.get()));
        MainWindowControls& ui = real.window->controls();
        ui.recordList->setCurrentRowIndex(1);
        QTRY_COMPARE(ui.previewSerialLabel->text(), QStringLiteral("2"));
        QTRY_VERIFY(!ui.pictureBox->isDecoding());
        QTest::qWait(300);
        const QImage box = onScreen(ui.pictureBox);
        box.save(SCREENSHOT_DIR "/captions-over-a-red-picture.png");
        const auto whitePixels = [&box](const QRect& area) {
            int count = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    count += box.pixelColor(x, y).lightness() > 240;
            return count;
        };
        QVERIFY(whitePixels(ui.previewSerialLabel->geometry()) > 10);
        QVERIFY(whitePixels(ui.previewDescriptionLabel->geometry()) > 50);
        // The frame's top and left lines: black, not cut by the serial.
        for (int i = 0; i < 24; ++i) {
            QCOMPARE(box.pixelColor(i, 0), QColor(Qt::black));
            QCOMPARE(box.pixelColor(0, i), QColor(Qt::black));
        }
    }

    // Initials typed on a Latin keyboard find the picture whose description holds a run they spell.
    void initialsTypedFindTheirPicture() {
        LibraryFixture fixture({.records = 10});
        QVERIFY(fixture.describe({{4, QStringLiteral("笑话大全")}, {7, QStringLiteral("小狗回家")}}));
        RealWindow real(fixture.path());
        QVERIFY(QTest::qWaitForWindowExposed(real.window.get()));
        MainWindowControls& ui = real.window->controls();
        clickOn(ui.searchBox);
        QTRY_VERIFY(ui.searchBox->hasFocus());
        typeText("xh");
        QTRY_COMPARE(ui.searchBox->text(), QStringLiteral("xh"));
        QCOMPARE(real.library.browsing.records(), QList<int>{4});
        QCOMPARE(ui.recordList->cell(0, 1), QStringLiteral("笑话大全"));
        QCOMPARE(ui.hitCountLabel->text(), QStringLiteral("1"));
    }

    void textsAreDrawnFromTheFontsOwnBitmaps() {
        LibraryFixture fixture({.records = 3});
        RealWindow real(fixture.path());
        QVERIFY(QTest::qWaitForWindowExposed(real.window.get()));
        EditBox* search = real.window->controls().searchBox;
        QTest::qWait(300);
        // Crisp words: inside its border the search box shows its white and the pure red of its
        // text, and no pink of a smoothed edge.
        const QImage box = onScreen(search);
        QSet<QRgb> colours;
        for (int y = 3; y < box.height() - 3; ++y)
            for (int x = 3; x < box.width() - 3; ++x)
                colours.insert(box.pixel(x, y));
        QCOMPARE(colours, (QSet<QRgb>{qRgb(255, 255, 255), qRgb(255, 0, 0)}));
    }

    // The window is drawn while the X server maps it, once: the exposure hands that drawing over,
    // and the screen shows what the window draws.
    void windowDrawnWhileMappedIsWhatTheScreenShows() {
        LibraryFixture fixture({.records = 3});
        // Counted from the start: the paints of a text that nothing changes, and the exposures.
        struct Counter : QObject {
            int paints = 0;
            int exposures = 0;
            bool eventFilter(QObject* watched, QEvent* event) override {
                paints += event->type() == QEvent::Paint && watched->objectName() == u"标签17";
                exposures += event->type() == QEvent::Expose && watched->inherits("QWindow");
                return false;
            }
        } counter;
        qApp->installEventFilter(&counter);
        RealWindow real(fixture.path());
        QCOMPARE(counter.paints, 1);
        QCOMPARE(counter.exposures, 0);
        QVERIFY(QTest::qWaitForWindowExposed(real.window.get()));
        QTest::qWait(300);
        qApp->removeEventFilter(&counter);
        QVERIFY(counter.exposures >= 1);
        QCOMPARE(counter.paints, 1);
        QCOMPARE(onScreen(real.window.get()), real.window->grab().toImage().convertToFormat(QImage::Format_RGB32));
    }

    void groupBoxesShowTheirFrames() {
        LibraryFixture fixture({.records = 3});
        RealWindow real(fixture.path());
        QVERIFY(QTest::qWaitForWindowExposed(real.window.get()));
        QTest::qWait(300);
        const QList<GroupBox*> groups = real.window->findChildren<GroupBox*>();
        QCOMPARE(groups.size(), 5);
        for (GroupBox* group : groups) {
            const QImage shown = onScreen(group);
            const QRect frame = group->frameRect();
            const int window = qGray(group->palette().color(QPalette::Window).rgb());
            // The left line, which no control of the layout covers, stands out from the window.
            QVERIFY2(qGray(shown.pixel(frame.left(), frame.center().y())) < window - 20,
                     qPrintable(group->objectName()));
        }
    }

    // The address box and the in-place box show one black line around white, on screen, also
    // while the in-place box is edited with the focus in it.
    void singleLineBoxesShowTheirLine() {
        LibraryFixture fixture({.records = 3});
        RealWindow real(fixture.path());
        QVERIFY(real.shownWithFocus());
        MainWindowControls& ui = real.window->controls();
        const auto showsOneBlackLine = [](EditBox* box) {
            const QImage shown = onScreen(box);
            const int w = shown.width(), h = shown.height();
            for (int x = 0; x < w; ++x)
                if (shown.pixelColor(x, 0) != Qt::black || shown.pixelColor(x, h - 1) != Qt::black)
                    return false;
            for (int y = 0; y < h; ++y)
                if (shown.pixelColor(0, y) != Qt::black || shown.pixelColor(w - 1, y) != Qt::black)
                    return false;
            // Inside the line, the white of the box, not the sunken frame's grey.
            return shown.pixelColor(1, 1) == Qt::white && shown.pixelColor(w - 2, h - 2) == Qt::white;
        };
        QTest::qWait(300);
        QVERIFY(showsOneBlackLine(ui.downloadAddressBox));
        ui.editInPlaceCheckBox->setChecked(true);
        clickCell(ui.recordList, 0, 1, 2);
        QTRY_VERIFY(ui.inPlaceDescriptionBox->isVisible());
        QTRY_VERIFY(ui.inPlaceDescriptionBox->hasFocus());
        QTRY_VERIFY(showsOneBlackLine(ui.inPlaceDescriptionBox));
        pressKeys({"Escape"});
        QTRY_VERIFY(ui.inPlaceDescriptionBox->isHidden());
    }

    void listShowsEveryPageFromItsTop() {
        LibraryFixture fixture({.records = 65});
        RealWindow real(fixture.path());
        QVERIFY(QTest::qWaitForWindowExposed(real.window.get()));
        MainWindowControls& ui = real.window->controls();
        ui.recordNumberBox->writeText(QStringLiteral("30"));
        ui.jumpToRecordButton->click(); // the list scrolls down to row 30
        QCOMPARE(ui.previewSerialLabel->text(), QStringLiteral("30"));
        ui.nextPageButton->click();
        QTest::qWait(200);
        clickVisibleRow(ui.recordList, 0);
        QTRY_COMPARE(ui.previewSerialLabel->text(), QStringLiteral("31"));
        ui.firstPageButton->click();
        QTest::qWait(200);
        clickVisibleRow(ui.recordList, 2);
        QTRY_COMPARE(ui.previewSerialLabel->text(), QStringLiteral("3"));

        // Home and End move between rows, not columns.
        pressKeys({"End"});
        QTRY_COMPARE(ui.previewSerialLabel->text(), QStringLiteral("30"));
        pressKeys({"Home"});
        QTRY_COMPARE(ui.previewSerialLabel->text(), QStringLiteral("1"));
    }

    void fileDialogSpeaksChineseAndStartsInThePictures() {
        InterfaceLanguage::useChineseQtTexts();
        QTemporaryDir home;
        QVERIFY(QDir(home.path()).mkdir("Pictures"));
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
        QString title, directory, lookIn;
        QStringList filters;
        QTimer::singleShot(0, [&] {
            QTRY_VERIFY(qobject_cast<QFileDialog*>(QApplication::activeModalWidget()));
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            title = dialog->windowTitle();
            filters = dialog->nameFilters();
            directory = dialog->directory().path();
            lookIn = dialog->findChild<QLabel*>("lookInLabel")->text();
            dialog->reject();
        });
        QtFileDialog service;
        const auto chosen = service.openFile(QStringLiteral("请选择所要添加的图片："),
                                             QStringLiteral("图片文件|*.jpg;*.png|所有文件|*"), QString());
        qputenv("HOME", oldHome);
        QVERIFY(!chosen);
        QCOMPARE(title, QStringLiteral("请选择所要添加的图片："));
        QCOMPARE(filters, (QStringList{"图片文件 (*.jpg *.png)", "所有文件 (*)"}));
        QCOMPARE(directory, home.filePath("Pictures"));
        QVERIFY2(!lookIn.contains(QRegularExpression("[A-Za-z]")), qPrintable(lookIn));
    }

    void clickCopiesTheAddressToTheClipboard() {
        LibraryFixture fixture({.records = 2});
        RealWindow real(fixture.path());
        QVERIFY(QTest::qWaitForWindowExposed(real.window.get()));
        MainWindowControls& ui = real.window->controls();
        const QString address = QStringLiteral("https://example.org/下载/最新版");
        ui.downloadAddressBox->setText(address);
        clickOn(ui.downloadAddressBox);
        QTRY_VERIFY(!ui.copiedNoticeLabel->isHidden());

        QProcess reader;
        reader.start("xclip", {"-o", "-selection", "clipboard"});
        QTRY_VERIFY_WITH_TIMEOUT(reader.state() == QProcess::NotRunning, 10000);
        QCOMPARE(QString::fromUtf8(reader.readAllStandardOutput()), address);
    }

    // Ctrl+C on a row: other programs find the picture and its file on the clipboard. A right click
    // on a row opens the picture's menu, whose 复制图片 puts the picture there alone.
    void copiedPictureIsPastedElsewhere() {
        LibraryFixture fixture({.records = 3});
        QVERIFY(writeBluePicture(fixture.dataPath() + "2.png"));
        RealWindow real(fixture.path());
        QVERIFY(real.shownWithFocus());
        MainWindowControls& ui = real.window->controls();
        ListView* list = ui.recordList;
        clickVisibleRow(list, 1);
        QTRY_COMPARE(ui.previewSerialLabel->text(), QStringLiteral("2"));
        QTRY_VERIFY(list->hasFocus());
        pressKeys({"ctrl+c"});
        // The clipboard is served by this process: xclip is waited for with the event loop running.
        const auto clipboard = [](const QString& target) -> QByteArray {
            QProcess reader;
            reader.start("xclip", {"-o", "-selection", "clipboard", "-t", target});
            if (!QTest::qWaitFor([&reader] { return reader.state() == QProcess::NotRunning; }, 10000))
                return {};
            return reader.readAllStandardOutput();
        };
        QTRY_VERIFY(clipboard("TARGETS").contains("image/png"));
        const QByteArray targets = clipboard("TARGETS");
        QVERIFY2(targets.contains("text/uri-list") && targets.contains("x-special/gnome-copied-files"),
                 targets.constData());
        const QImage pasted = QImage::fromData(clipboard("image/png"), "PNG");
        QCOMPARE(pasted.size(), QSize(64, 48));
        QCOMPARE(pasted.pixelColor(10, 10), kBlue);
        QCOMPARE(clipboard("text/uri-list").trimmed(),
                 QUrl::fromLocalFile(fixture.dataPath() + "2.png").toEncoded());

        // The menu runs a loop of its own: it is read and closed from a timer inside that loop.
        QStringList entries;
        QTimer watcher;
        connect(&watcher, &QTimer::timeout, this, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (const QAction* action : menu->actions())
                if (!action->isSeparator())
                    entries.append(action->text());
            onScreen(real.window.get()).save(SCREENSHOT_DIR "/window-picture-menu.png");
            menu->actions().constFirst()->trigger();
            menu->close();
            watcher.stop();
        });
        watcher.start(200);
        const QPoint at =
            list->viewport()->mapToGlobal(list->visualRect(list->model()->index(1, 0)).center());
        x11Tool("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "3"});
        QTRY_VERIFY(!entries.isEmpty());
        QCOMPARE(entries, (QStringList{"复制图片", "复制图片和文件", "复制文件路径", "打开所在文件夹",
                                       "用其他程序打开", "设为常用", "删除图片…"}));
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QTRY_VERIFY(!clipboard("TARGETS").contains("text/uri-list"));
        const QByteArray alone = clipboard("TARGETS");
        QVERIFY2(alone.contains("image/png") && !alone.contains("x-special/gnome-copied-files"), alone.constData());
        QCOMPARE(QImage::fromData(clipboard("image/png"), "PNG").pixelColor(10, 10), kBlue);
    }

    // A picture copied in another program (xclip here) is pasted into the add area with Ctrl+V,
    // described and added: the new record shows it, and its file holds the bytes copied. Pasted
    // again, it is refused, naming that record.
    void pictureCopiedElsewhereIsPastedIn() {
        LibraryFixture fixture({.records = 3});
        QTemporaryDir sources;
        const QString copied = sources.filePath("copied.png");
        const QColor orange(240, 160, 20);
        QImage picture(50, 40, QImage::Format_RGB32);
        picture.fill(orange);
        QVERIFY(picture.save(copied));
        QCOMPARE(QProcess::execute("xclip", {"-selection", "clipboard", "-t", "image/png", "-i", copied}), 0);
        RealWindow real(fixture.path());
        QVERIFY(real.shownWithFocus());
        MainWindowControls& ui = real.window->controls();
        ui.addCategoryBox->insertValueItem(0, QStringLiteral("       风景       "), 1);
        pasteWithTheKey(ui, QStringLiteral("（剪贴板中的图片，PNG）"));
        QTRY_COMPARE(pictureCentre(ui.pictureBox), orange);
        clickOn(ui.addDescriptionBox);
        QTRY_VERIFY(ui.addDescriptionBox->hasFocus());
        typeText(QStringLiteral("pasted"));
        QTRY_COMPARE(ui.addDescriptionBox->text(), QStringLiteral("pasted"));
        ui.addCategoryBox->setCurrentItem(0);
        clickOn(ui.addButton);
        QTRY_COMPARE(real.scripted.messages.shown.size(), 1);
        QCOMPARE(real.scripted.messages.shown.last().text, QStringLiteral("第4张图片添加成功！"));
        QCOMPARE(ui.previewSerialLabel->text(), QStringLiteral("4"));
        QTRY_COMPARE(pictureCentre(ui.pictureBox), orange);
        QFile original(copied), added(fixture.dataPath() + "4.png");
        QVERIFY(original.open(QIODevice::ReadOnly) && added.open(QIODevice::ReadOnly));
        QCOMPARE(added.readAll(), original.readAll());

        pasteWithTheKey(ui, QStringLiteral("（剪贴板中的图片，PNG）"));
        ui.addDescriptionBox->writeText(QStringLiteral("pasted again"));
        ui.addCategoryBox->setCurrentItem(0);
        real.scripted.messages.answers = {MessageBoxService::Answer::No};
        clickOn(ui.addButton);
        QTRY_COMPARE(real.scripted.messages.shown.size(), 2);
        QCOMPARE(real.scripted.messages.shown.last().text, QStringLiteral("这张图片已在图库中：第4张\r\n要显示第4张吗？"));
        QCOMPARE(real.library.pictures.RecordCount(), 4);
    }

    // An animated GIF copied elsewhere is pasted in as its own bytes, and plays.
    void pastedAnimationIsStoredAsItCameAndPlays() {
        LibraryFixture fixture({.records = 3});
        QTemporaryDir sources;
        const QString copied = sources.filePath("copied.gif");
        QCOMPARE(QProcess::execute("convert", {"-delay", "20", "-size", "60x40", "xc:red", "xc:blue", "-loop", "0", copied}), 0);
        QCOMPARE(QProcess::execute("xclip", {"-selection", "clipboard", "-t", "image/gif", "-i", copied}), 0);
        RealWindow real(fixture.path());
        QVERIFY(real.shownWithFocus());
        MainWindowControls& ui = real.window->controls();
        ui.addCategoryBox->insertValueItem(0, QStringLiteral("       风景       "), 1);
        pasteWithTheKey(ui, QStringLiteral("（剪贴板中的图片，GIF）"));
        ui.addDescriptionBox->writeText(QStringLiteral("动图"));
        ui.addCategoryBox->setCurrentItem(0);
        clickOn(ui.addButton);
        QTRY_COMPARE(real.scripted.messages.shown.size(), 1);
        QCOMPARE(real.scripted.messages.shown.last().text, QStringLiteral("第4张图片添加成功！"));
        QFile original(copied), added(fixture.dataPath() + "4.gif");
        QVERIFY(original.open(QIODevice::ReadOnly) && added.open(QIODevice::ReadOnly));
        QCOMPARE(added.readAll(), original.readAll());
        // The record on show plays: red, then blue, then red again.
        QCOMPARE(ui.previewSerialLabel->text(), QStringLiteral("4"));
        for (const QColor colour : {QColor(Qt::red), QColor(Qt::blue), QColor(Qt::red)})
            QTRY_COMPARE(pictureCentre(ui.pictureBox), colour);
    }

    // A captioned picture pasted in gets its caption as description; added, the search finds it
    // by the caption's pinyin.
    void pastedPicturesCaptionIsItsDescription() {
        using namespace CaptionedPictures;
        LibraryFixture fixture({.records = 3});
        QTemporaryDir sources;
        const QString copied = sources.filePath("caption.png");
        // On a ground from light to dark, which one threshold for the whole picture cannot read.
        QVERIFY(captioned({QStringLiteral("今天天气真好"), kSans, 48, true, Look::DarkOnGradient},
                          QSize(800, 450), 2)
                    .save(copied));
        QCOMPARE(QProcess::execute("xclip", {"-selection", "clipboard", "-t", "image/png", "-i", copied}), 0);
        RealWindow real(fixture.path());
        QVERIFY(real.shownWithFocus());
        MainWindowControls& ui = real.window->controls();
        ui.addCategoryBox->insertValueItem(0, QStringLiteral("       风景       "), 1);
        pasteWithTheKey(ui, QStringLiteral("（剪贴板中的图片，PNG）"));
        QTRY_COMPARE_WITH_TIMEOUT(ui.addDescriptionBox->text(), QStringLiteral("今天天气真好"), 20000);
        // The screen shows it in 图片描述: its dark letters are drawn there.
        const auto letterPixels = [&] {
            const QImage shown = onScreen(ui.addDescriptionBox);
            int dark = 0;
            for (int y = 3; y < shown.height() - 3; ++y)
                for (int x = 3; x < shown.width() - 3; ++x)
                    dark += qGray(shown.pixel(x, y)) < 100;
            return dark;
        };
        QTRY_VERIFY2(letterPixels() > 60, qPrintable(QString::number(letterPixels())));
        onScreen(real.window.get()).save(SCREENSHOT_DIR "/pasted-caption-read.png");
        ui.addCategoryBox->setCurrentItem(0);
        clickOn(ui.addButton);
        QTRY_COMPARE(real.scripted.messages.shown.size(), 1);
        QCOMPARE(real.scripted.messages.shown.last().text, QStringLiteral("第4张图片添加成功！"));
        clickOn(ui.searchBox);
        QTRY_VERIFY(ui.searchBox->hasFocus());
        typeText("tianqi");
        QTRY_COMPARE(ui.searchBox->text(), QStringLiteral("tianqi"));
        QCOMPARE(real.library.browsing.records(), QList<int>{4});
        QCOMPARE(ui.recordList->cell(0, 1), QStringLiteral("今天天气真好"));
    }

    // The pick hot key in another program opens the picker over it; a few letters and Enter put
    // the picture on the clipboard, give the focus back and, when asked, paste it there.
    void pickerHandsAPictureToAnotherProgram() {
        LibraryFixture fixture({.records = 3});
        QVERIFY(writeBluePicture(fixture.dataPath() + "2.png"));
        QVERIFY(fixture.describe({{2, QStringLiteral("蓝色的海")}}));
        RealWindow real(fixture.path());
        QVERIFY(real.started);
        real.window->setPasteAfterPick(true);
        QVERIFY(real.shownWithFocus());
        QTRY_VERIFY(!real.window->windowIcon().isNull()); // the keys are grabbed
        Picking& picking = real.window->pickingPictures();
        QTRY_VERIFY_WITH_TIMEOUT(picking.thumbnails().upToDate(), 60000);

        QProcess receiver;
        receiver.start(DROP_RECEIVER, {});
        QVERIFY(receiver.waitForStarted());
        const QString receiverId =
            x11Tool("xdotool", {"search", "--sync", "--onlyvisible", "--name", "drop receiver"}).split('\n').first();
        QVERIFY(!receiverId.isEmpty());
        // The receiver takes the focus once it has its window on the screen.
        QVERIFY(QTest::qWaitFor([&] {
            x11Tool("xdotool", {"windowfocus", "--sync", receiverId});
            return QTest::qWaitFor([] { return QGuiApplication::applicationState() != Qt::ApplicationActive; }, 500);
        }));
        QCOMPARE(x11Tool("xdotool", {"getwindowfocus"}), receiverId);

        QuickPicker& picker = picking.picker();
        QSignalSpy dismissed(&picker, &QuickPicker::dismissed);
        pressKeys({"ctrl+alt+p"});
        QTRY_VERIFY(picker.isOpen());
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        QTRY_VERIFY(picker.isActiveWindow());
        typeText("lanse");
        QTRY_COMPARE(picker.hits(), QList<int>{2});
        // The hit's thumbnail is drawn in the first cell, and the box shows what was typed.
        QTest::qWait(100);
        const QImage shot = onScreen(&picker);
        shot.save(SCREENSHOT_DIR "/quick-picker.png");
        const QRect cell = picker.grid().visualRect(picker.grid().model()->index(0, 0));
        const QPoint centre = picker.grid().viewport()->mapTo(&picker, cell.center());
        const QColor drawn = shot.pixelColor(centre); // a JPEG thumbnail: within a few levels
        QVERIFY2(qAbs(drawn.red() - kBlue.red()) + qAbs(drawn.green() - kBlue.green()) +
                         qAbs(drawn.blue() - kBlue.blue()) < 16,
                 qPrintable(drawn.name()));
        QCOMPARE(picker.searchBox().text(), "lanse");

        pressKeys({"Return"});
        QTRY_VERIFY(!picker.isOpen());
        QTRY_VERIFY_WITH_TIMEOUT(receiver.state() == QProcess::NotRunning, 10000);
        QCOMPARE(receiver.readAllStandardOutput().trimmed(), "pasted 64x48");
        QTRY_VERIFY(real.window->controls().statusBar->currentMessage().contains(QStringLiteral("蓝色的海")));
        QCOMPARE(dismissed.size(), 0); // a pick is no dismissal

        // Put away, it comes back at the next hot key drawn as a new opening: the box empty and
        // the grid from its start, the picture picked first. What the screen shows of the grid is
        // what the grid draws now, not what it showed when it left.
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&picker);
        QVERIFY(window->state().invisible);
        const QStringList clipboardFormats = QGuiApplication::clipboard()->mimeData()->formats();
        pressKeys({"ctrl+alt+p"});
        QTRY_VERIFY(picker.isOpen());
        QVERIFY(!window->state().invisible);
        QTRY_VERIFY(picker.isActiveWindow());
        QCOMPARE(picker.searchBox().text(), QString());
        QCOMPARE(picker.hits(), (QList<int>{2, 1, 3}));
        QTest::qWait(100);
        const QImage grid = onScreen(picker.grid().viewport());
        grid.save(SCREENSHOT_DIR "/quick-picker-again.png");
        QCOMPARE(grid, picker.grid().viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32));
        const QRect second = picker.grid().visualRect(picker.grid().model()->index(1, 0));
        const QImage thumbnail = picking.thumbnails().thumbnail(1);
        QCOMPARE(grid.pixelColor(second.center()), thumbnail.pixelColor(thumbnail.width() / 2, thumbnail.height() / 2));
        // The empty box shows its hint in grey, not in the black of words typed (its cursor, one
        // line, aside).
        const QImage box = onScreen(&picker.searchBox());
        int black = 0, grey = 0;
        for (int y = 4; y < box.height() - 4; ++y)
            for (int x = 4; x < box.width() - 4; ++x) {
                const int level = qGray(box.pixel(x, y));
                black += level < 64;
                grey += level >= 64 && level < 200;
            }
        QVERIFY2(black < 40 && grey > 100, qPrintable(QStringLiteral("%1 black, %2 grey").arg(black).arg(grey)));
        // Typing goes to its box; Esc puts it away again, the clipboard as it was.
        typeText("lan");
        QTRY_COMPARE(picker.hits(), QList<int>{2});
        pressKeys({"Escape"});
        QTRY_VERIFY(!picker.isOpen());
        QTRY_COMPARE(dismissed.size(), 1);
        QCOMPARE(QGuiApplication::clipboard()->mimeData()->formats(), clipboardFormats);
    }

    // An empty library says over its list how pictures come in; once pictures are in, the list
    // shows them and nothing else.
    void emptyLibrarySaysHowPicturesComeIn() {
        LibraryFixture fixture({.records = 0, .defaultPicture = false});
        RealWindow real(fixture.path());
        QVERIFY(QTest::qWaitForWindowExposed(real.window.get()));
        ListView* list = real.window->controls().recordList;
        // Below the first three rows, where the hint's later lines are and no row will be.
        const auto inkBelowThreeRows = [list] {
            const QImage shown = onScreen(list->viewport());
            int ink = 0;
            for (int y = 80; y < 200; ++y)
                for (int x = 0; x < shown.width(); ++x)
                    ink += qGray(shown.pixel(x, y)) < 200;
            return ink;
        };
        QTest::qWait(300);
        QVERIFY2(inkBelowThreeRows() > 300, "no hint is drawn");
        onScreen(real.window.get()).save(SCREENSHOT_DIR "/window-empty-library.png");

        QTemporaryDir pictures;
        int seed = 0;
        for (const char* name : {"a.png", "b.png", "c.png"})
            QVERIFY(LibraryFixture::writePicture(pictures.filePath(name), 8, 6, "PNG", ++seed));
        real.window->controls().addCategoryBox->insertValueItem(0, QStringLiteral("       未分类       "), 1);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(pictures.path())});
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(real.window.get(), &enter);
        QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(real.window.get(), &drop);
        QCOMPARE(list->rowCount(), 3);
        QTRY_COMPARE(inkBelowThreeRows(), 0);
    }

    // The window made larger (by the X server here, as no window manager runs) draws its picture
    // larger, read from the screen; closed and started again, it comes back as large.
    void windowGrowsAndComesBackAsLarge() {
        LibraryFixture fixture({.records = 2});
        QImage red(1600, 1200, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(fixture.dataPath() + "001.jpg", "JPG"));
        QTemporaryDir shots;
        const auto shownAt = [&shots](const QString& id, QPoint at) {
            const QString shot = shots.filePath("window.png");
            x11Tool("import", {"-window", id, shot});
            return QImage(shot).pixelColor(at);
        };
        const auto isRed = [](const QColor& c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; };
        QProcess program;
        program.start(PROGRAM, {fixture.path()});
        QVERIFY(program.waitForStarted());
        QString id = programWindow();
        QVERIFY2(!id.isEmpty(), "the window did not appear");
        QTRY_VERIFY(isRed(shownAt(id, QPoint(460, 260))));
        QVERIFY(!isRed(shownAt(id, QPoint(640, 260)))); // right of the picture box

        x11Tool("xdotool", {"windowmove", "--sync", id, "0", "0"});
        x11Tool("xdotool", {"windowsize", "--sync", id, "1280", "900"});
        QTRY_VERIFY(x11Tool("xdotool", {"getwindowgeometry", id}).contains("Geometry: 1280x900"));
        // 1600 x 1200 in the preview's 999 x 641: 855 x 641, from x 344 to 1199 and y 136 to 777.
        for (const QPoint at : {QPoint(640, 260), QPoint(1190, 770), QPoint(350, 140)})
            QTRY_VERIFY2(isRed(shownAt(id, at)), qPrintable(QStringLiteral("%1, %2").arg(at.x()).arg(at.y())));
        QVERIFY(!isRed(shownAt(id, QPoint(1230, 770))));
        x11Tool("xdotool", {"windowfocus", "--sync", id});
        pressKeys({"Escape"});
        QVERIFY(program.waitForFinished(20000));

        program.start(PROGRAM, {fixture.path()});
        QVERIFY(program.waitForStarted());
        id = programWindow();
        QVERIFY2(!id.isEmpty(), "the window did not appear again");
        QTRY_VERIFY(x11Tool("xdotool", {"getwindowgeometry", id}).contains("Geometry: 1280x900"));
        QTRY_VERIFY(isRed(shownAt(id, QPoint(1190, 770))));
        program.terminate();
        QVERIFY(program.waitForFinished(20000));
    }

    // A second start on a library that a window holds brings that window to the front and ends
    // with exit code 0, without a message.
    void secondStartBringsTheWindowForward() {
        LibraryFixture fixture({.records = 2});
        QProcess first;
        first.start(PROGRAM, {fixture.path()});
        QVERIFY(first.waitForStarted());
        const QString id = programWindow();
        QVERIFY2(!id.isEmpty(), "the window did not appear");
        QProcess other;
        other.start(DROP_RECEIVER, {});
        QVERIFY(other.waitForStarted());
        const QString otherId =
            x11Tool("xdotool", {"search", "--sync", "--onlyvisible", "--name", "drop receiver"})
                .split('\n')
                .first();
        x11Tool("xdotool", {"windowfocus", "--sync", otherId});
        QCOMPARE(x11Tool("xdotool", {"getwindowfocus"}), otherId);

        QProcess second;
        second.start(PROGRAM, {fixture.path()});
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitCode(), 0);
        QTRY_COMPARE(x11Tool("xdotool", {"getwindowfocus"}), id);
        QCOMPARE(first.state(), QProcess::Running);
        other.kill();
        other.waitForFinished();
        first.terminate();
        QVERIFY(first.waitForFinished(20000));
    }

    // A folder of pictures named on the command line: the user's library offers to take them in;
    // killed at any moment during the add, the library is whole once settled (as the next start
    // settles it), with all of them or none.
    void folderImportKilledAddsAllOrNone() {
        QTemporaryDir folder;
        constexpr int kPictures = 50;
        QImage picture(800, 600, QImage::Format_RGB32);
        for (int k = 0; k < kPictures; ++k) {
            picture.fill(QColor::fromHsv(k * 7, 200, 200));
            QVERIFY(picture.save(folder.filePath(QStringLiteral("photo%1.bmp").arg(k, 2, 10, QChar('0')))));
        }
        QRandomGenerator random(24);
        for (int round = 0; round < 4; ++round) {
            QTemporaryDir home;
            QProcess program;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert("XDG_DATA_HOME", home.path());
            program.setProcessEnvironment(environment);
            program.start(PROGRAM, {folder.path()});
            QVERIFY(program.waitForStarted());
            // The question, answered Yes by its default button.
            const QString question =
                x11Tool("xdotool", {"search", "--sync", "--onlyvisible", "--name", "添加图片"})
                    .split('\n')
                    .first();
            QVERIFY(!question.isEmpty());
            x11Tool("xdotool", {"windowfocus", "--sync", question, "key", "Return"});
            const bool kill = round > 0;
            if (kill) {
                QTest::qWait(int(random.bounded(400)));
                program.kill();
            } else {
                // Done: every picture is in place in the data folder.
                const QDir data(home.filePath("picture-manager/data"));
                QTRY_COMPARE_WITH_TIMEOUT(data.entryList(QDir::Files).size(), kPictures, 20000);
                program.kill();
            }
            program.waitForFinished();
            const QString library = home.filePath("picture-manager");
            // Copies a kill left set aside are settled as the next start settles them.
            QProcess repair;
            repair.start(STORE_TOOL, {"repair", library});
            QVERIFY(repair.waitForFinished(60000));
            QProcess check;
            check.start(STORE_TOOL, {"check", library});
            QVERIFY(check.waitForFinished(60000));
            QVERIFY2(check.exitCode() == 0, check.readAllStandardOutput() + check.readAllStandardError());
            QProcess list;
            list.start(STORE_TOOL, {"list", library});
            QVERIFY(list.waitForFinished(60000));
            const int records = int(list.readAllStandardOutput().count('\n'));
            QVERIFY2(records == 0 || records == kPictures, qPrintable(QString::number(records)));
            if (!kill)
                QCOMPARE(records, kPictures);
            QCOMPARE(QDir(folder.path()).entryList(QDir::Files).size(), kPictures); // the folder is untouched
        }
    }

    // A row dragged to another program's window hands it the picture's file and the picture; a
    // click on a row still only selects it.
    void rowDraggedOutCarriesItsPicture() {
        LibraryFixture fixture({.records = 3});
        QVERIFY(writeBluePicture(fixture.dataPath() + "2.png"));
        RealWindow real(fixture.path());
        QVERIFY(QTest::qWaitForWindowExposed(real.window.get()));
        ListView* list = real.window->controls().recordList;
        QProcess receiver;
        receiver.start(DROP_RECEIVER, {});
        QVERIFY(receiver.waitForStarted());
        QVERIFY(
            !x11Tool("xdotool", {"search", "--sync", "--onlyvisible", "--name", "drop receiver"}).isEmpty());
        const QPoint from =
            list->viewport()->mapToGlobal(list->visualRect(list->model()->index(1, 0)).center());
        clickAt(from);
        QTRY_COMPARE(real.window->controls().previewSerialLabel->text(), QStringLiteral("2"));
        // The drag goes on while this process runs its events: xdotool is not waited for.
        QProcess drag;
        const auto at = [](QPoint p) {
            return QStringList{"mousemove", QString::number(p.x()), QString::number(p.y())};
        };
        drag.start("xdotool", at(from) + QStringList{"mousedown", "1", "sleep", "0.3"} +
                                  at(from + QPoint(30, 0)) + QStringList{"sleep", "0.3"} + at({1040, 240}) +
                                  QStringList{"sleep", "0.5"} + at({1050, 250}) +
                                  QStringList{"sleep", "0.5", "mouseup", "1"});
        QTRY_VERIFY_WITH_TIMEOUT(receiver.state() == QProcess::NotRunning, 15000);
        const QString received = QString::fromUtf8(receiver.readAllStandardOutput());
        QVERIFY2(received.contains("url " + QUrl::fromLocalFile(fixture.dataPath() + "2.png").toEncoded()),
                 qPrintable(received));
        QVERIFY2(received.contains("picture 64x48"), qPrintable(received));
        drag.waitForFinished();
        QCOMPARE(real.window->controls().previewSerialLabel->text(), QStringLiteral("2"));
        QCOMPARE(real.window->controls().addPathBox->text(), QString()); // not dropped on the window itself
    }
};

QTEST_MAIN(TestRealWindow)
#include "TestRealWindow.moc"
