#include "app/Program.h"

#include "app/InterfaceLanguage.h"
#include "app/MainWindow.h"
#include "app/WindowOfLibrary.h"
#include "app/platform/TerminationSignals.h"
#include "library/LibraryState.h"
#include "library/filing/LibraryFolder.h"
#include "library/platform/PlatformServices.h"
#include "library/settings/WindowPlacementSetting.h"

#include <QApplication>
#include <QThread>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int kNestedLoopLookMs = 100;

// Ends the program once no nested event loop runs: a dialog waiting for its answer or an add
// under way goes on to its end first, since leaving its loop from outside would cut its work short.
void quitOutsideNestedLoops() {
    if (QThread::currentThread()->loopLevel() <= 1)
        QCoreApplication::quit();
    else
        QTimer::singleShot(kNestedLoopLookMs, qApp, quitOutsideNestedLoops);
}

} // namespace

int runProgram(PlatformServices& services, LibraryState& library,
               const std::function<void(MainWindow&)>& running, const CommandLine::Options& options,
               const QString& picturesToOffer) {
    InterfaceLanguage::useInterfaceFont();
    InterfaceLanguage::useChineseQtTexts();
    MainWindow window(services, library);
    window.setHotKey(options.hotKey);
    window.setPickHotKey(options.pickHotKey);
    window.setPasteAfterPick(options.pasteAfterPick);
    if (const std::optional<int> stopped = window.startUp(picturesToOffer))
        return *stopped;
    // The window comes back where, and as large as, it was left on this library.
    const QString folder = LibraryFolder::path();
    if (!window.restoreGeometry(WindowPlacementSetting::placementOf(folder)))
        window.centreOnScreen();
    QObject::connect(&window, &MainWindow::closing, &window, [&window, folder] {
        QString error;
        if (!WindowPlacementSetting::keepPlacement(folder, window.saveGeometry(), &error))
            std::fprintf(stderr, "picture-manager: %s\n", qPrintable(error));
    });
    window.show();
    window.drawWhileMapping();
    // A second start on this library brings this window to the front.
    WindowOfLibrary windowOfLibrary;
    windowOfLibrary.answerFor(&window, LibraryFolder::path());
    QObject::connect(&windowOfLibrary, &WindowOfLibrary::picturesOffered, &window, &MainWindow::offerToAdd);
    QObject::connect(&windowOfLibrary, &WindowOfLibrary::stepAsked, &window, &MainWindow::step);
    QObject::connect(&windowOfLibrary, &WindowOfLibrary::pickAsked, &window,
                     [&window](const QByteArray& activationToken) { window.openPicker(activationToken); });
    if (!picturesToOffer.isEmpty())
        QTimer::singleShot(0, &window, [&window, picturesToOffer] { window.offerToAdd(picturesToOffer); });
    QStringList problems;
    for (const QString& problem : {options.hotKeyProblem, options.pickHotKeyProblem})
        if (!problem.isEmpty())
            problems.append(problem);
    if (!problems.isEmpty())
        window.sayForAWhile(problems.join(QStringLiteral("；")));
    // Asked by the system to end (the session ends, the machine shuts down): as when the user
    // closes the window, and once what is under way has ended.
    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::received, &window, [&window] {
        window.close();
        quitOutsideNestedLoops();
    });
    if (running)
        running(window);
    return QApplication::exec();
}
