#include "LibraryFixture.h"
#include "ScriptedServices.h"
#include "WindowHarness.h"
#include "app/WindowLayout.h"
#include "app/controls/PictureBox.h"
#include "app/InterfaceLanguage.h"
#include "app/MainWindow.h"
#include "app/WindowOfLibrary.h"
#include "app/platform/QtPlatformServices.h"
#include "library/LibraryState.h"
#include "library/filing/LibraryFolder.h"

#include <QKeyEvent>
#include <QProcess>
#include <QScreen>
#include <QStatusBar>
#include <QtTest>

namespace {

// Runs a program to its end with the event loop running (the window answers from it); gives its
// exit code and what it printed, -1 when it did not end.
std::pair<int, QByteArray> run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 20000))
        return {-1, {}};
    return {process.exitCode(), process.readAllStandardOutput()};
}

} // namespace

// The program on a Wayland compositor: no program may take keys there, so the window says how to
// bind its commands, and the commands step it and open its picker; a pick reaches the clipboard.
class TestWaylandSession : public QObject {
    Q_OBJECT
  private slots:
    void commandsStepAndPickOnWayland() {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
        LibraryFixture fixture({.records = 3});
        QImage blue(64, 48, QImage::Format_RGB32);
        blue.fill(QColor(40, 90, 220));
        QVERIFY(blue.save(fixture.dataPath() + "2.png"));
        LibraryFolder::enter(fixture.path());
        InterfaceLanguage::useInterfaceFont();
        ScriptedServices scripted;
        QtClipboard clipboard;
        DesktopHotKeys hotKeys;
        X11WindowShelf windowShelf; // puts nothing away on Wayland
        PlatformServices services{scripted.messages, scripted.fileDialog, scripted.addresses, clipboard,
                                  hotKeys,           scripted.passwords,  scripted.focusReturn, windowShelf};
        LibraryState library;
        MainWindow window(services, library);
        QVERIFY(!window.startUp());
        WindowOfLibrary answering;
        QVERIFY(answering.answerFor(&window, fixture.path()));
        connect(&answering, &WindowOfLibrary::stepAsked, &window, &MainWindow::step);
        connect(&answering, &WindowOfLibrary::pickAsked, &window,
                [&window](const QByteArray& activationToken) { window.openPicker(activationToken); });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(window.controls().statusBar->currentMessage().contains("picture-manager --pick"));

        QCOMPARE(run(PROGRAM, {"--next", fixture.path()}).first, 0);
        QTRY_COMPARE(window.controls().previewSerialLabel->text(), QStringLiteral("2"));
        QCOMPARE(run(PROGRAM, {"--pick", fixture.path()}).first, 0);
        QuickPicker& picker = window.pickingPictures().picker();
        QTRY_VERIFY(picker.isOpen());
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        picker.searchBox().setText(LibraryFixture::descriptionOf(2));
        QCOMPARE(picker.hits(), QList<int>{2});
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(&picker.searchBox(), &enter);
        QTRY_VERIFY(!picker.isOpen());
        QTRY_VERIFY(window.controls().statusBar->currentMessage().startsWith(QStringLiteral("已选取第2张")));
        QByteArray pasted;
        QVERIFY(QTest::qWaitFor([&] {
            pasted = run("wl-paste", {"--no-newline", "--type", "image/png"}).second;
            return !pasted.isEmpty();
        }, 10000));
        const QImage picture = QImage::fromData(pasted, "PNG");
        QCOMPARE(picture.size(), QSize(64, 48));
        QCOMPARE(picture.pixelColor(10, 10), QColor(40, 90, 220));
    }

    // Maximised by the compositor, the window gives the preview the screen.
    void windowMaximises() {
        LibraryFixture fixture({.records = 3});
        WindowHarness harness(fixture.path());
        harness.window->showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(harness.window.get()));
        QTRY_VERIFY(harness.window->isMaximized());
        // The window with its decoration (drawn by Qt on Wayland) takes the screen's width.
        QTRY_COMPARE(harness.window->frameGeometry().width(), harness.window->screen()->availableGeometry().width());
        const QSize extra = harness.window->size() - WindowLayout::kClientSize;
        QVERIFY(extra.height() > 0);
        // The controls are placed as the window's resize reaches it.
        QTRY_COMPARE(harness.ui().pictureBox->size(), QSize(376, 254) + extra);
        QTRY_COMPARE(harness.ui().statusBar->geometry().bottom(), harness.window->height() - 1);
    }
};

QTEST_MAIN(TestWaylandSession)
#include "TestWaylandSession.moc"
