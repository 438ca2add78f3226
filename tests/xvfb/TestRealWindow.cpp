#include "LibraryFixture.h"
#include "LibraryState.h"
#include "MainWindow.h"
#include "QtPlatformServices.h"
#include "RunDirectory.h"
#include "ScriptedServices.h"

#include <QProcess>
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
        : services{scripted.messages, scripted.fileDialog, scripted.addresses, clipboard, hotKeys} {
        RunDirectory::enter(folder);
        window = std::make_unique<MainWindow>(services, library);
        started = window->startUp();
        window->show();
    }
    ScriptedServices scripted;
    QtClipboard clipboard;
    X11HotKeys hotKeys;
    PlatformServices services;
    LibraryState library;
    std::unique_ptr<MainWindow> window;
    bool started = false;
};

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
        const QString id = x11Tool("xdotool", {"search", "--sync", "--onlyvisible", "--name",
                                               QStringLiteral("溯昙图片管理器 V4.O")});
        QVERIFY2(!id.isEmpty(), "the window did not appear");
        const QString geometry = x11Tool("xdotool", {"getwindowgeometry", id.split('\n').first()});
        QVERIFY2(geometry.contains("Geometry: 655x511"), qPrintable(geometry));
        QTest::qWait(500); // let it paint before the picture is taken
        x11Tool("import", {"-window", id.split('\n').first(), SCREENSHOT});
        QVERIFY(QFile::exists(SCREENSHOT));
        x11Tool("xdotool", {"windowfocus", "--sync", id.split('\n').first()});
        pressKeys({"Escape"});
        QVERIFY(program.waitForFinished(20000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(QFile::exists(library + QStringLiteral("/配置.ini")));
    }

    void hotKeyStepsFromAnotherProgram() {
        LibraryFixture fixture({.records = 40});
        RealWindow real(fixture.path());
        QVERIFY(real.started);
        QVERIFY(QTest::qWaitForWindowExposed(real.window.get()));
        MainWindowControls& ui = real.window->controls();
        QCOMPARE(ui.透明标签1->text(), QStringLiteral("1"));

        QProcess other;
        other.start("xmessage", {"-geometry", "+900+600", "another program"});
        QVERIFY(other.waitForStarted());
        const QString otherId =
            x11Tool("xdotool", {"search", "--sync", "--onlyvisible", "--name", "xmessage"});
        QVERIFY(!otherId.isEmpty());
        x11Tool("xdotool", {"windowfocus", "--sync", otherId.split('\n').first()});
        QTRY_VERIFY(!real.window->isActiveWindow());

        pressKeys({"Down"});
        QTRY_COMPARE(ui.透明标签1->text(), QStringLiteral("2"));
        pressKeys({"Num_Lock", "Down", "Num_Lock"}); // Num Lock is no modifier to the user
        QTRY_COMPARE(ui.透明标签1->text(), QStringLiteral("3"));
        pressKeys({"ctrl+Down"}); // another key combination is not ours
        QTest::qWait(300);
        QCOMPARE(ui.透明标签1->text(), QStringLiteral("3"));
        other.kill();
        other.waitForFinished();

        // In our own list Down steps through the hot key; the list never moves by itself.
        x11Tool("xdotool", {"windowfocus", "--sync", QString::number(real.window->winId())});
        QTRY_VERIFY(real.window->isActiveWindow());
        ui.超级列表框1->setFocus();
        pressKeys({"Down"});
        QTRY_COMPARE(ui.透明标签1->text(), QStringLiteral("4"));
        QTest::qWait(200);
        QCOMPARE(ui.超级列表框1->currentRowIndex(), 3);
        QCOMPARE(ui.透明标签1->text(), QStringLiteral("4"));
    }

    void rightArrowOnNextButtonSteps() {
        LibraryFixture fixture({.records = 40});
        RealWindow real(fixture.path());
        QVERIFY(QTest::qWaitForWindowExposed(real.window.get()));
        real.window->activateWindow();
        QTRY_VERIFY(real.window->isActiveWindow());
        MainWindowControls& ui = real.window->controls();
        ui.按钮16->setFocus();
        pressKeys({"Right"});
        QTRY_COMPARE(ui.透明标签1->text(), QStringLiteral("2"));
        QVERIFY(ui.超级列表框1->hasFocus());
        ui.按钮16->setFocus();
        pressKeys({"Left"});
        QTRY_COMPARE(ui.透明标签1->text(), QStringLiteral("1"));
    }

    void clickCopiesTheAddressToTheClipboard() {
        LibraryFixture fixture({.records = 2});
        RealWindow real(fixture.path());
        QVERIFY(QTest::qWaitForWindowExposed(real.window.get()));
        MainWindowControls& ui = real.window->controls();
        const QString address = QStringLiteral("https://example.org/下载/最新版");
        ui.编辑框6->setText(address);
        const QPoint centre = ui.编辑框6->mapToGlobal(ui.编辑框6->rect().center());
        x11Tool("xdotool", {"mousemove", "--sync", QString::number(centre.x()), QString::number(centre.y()),
                            "click", "1"});
        QTRY_VERIFY(!ui.标签19->isHidden());

        QProcess reader;
        reader.start("xclip", {"-o", "-selection", "clipboard"});
        QTRY_VERIFY_WITH_TIMEOUT(reader.state() == QProcess::NotRunning, 10000);
        QCOMPARE(QString::fromUtf8(reader.readAllStandardOutput()), address);
    }
};

QTEST_MAIN(TestRealWindow)
#include "TestRealWindow.moc"
