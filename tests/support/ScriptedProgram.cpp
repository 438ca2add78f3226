// The program with scripted platform services, for tests that need a process of its own: every
// message box is printed to stdout and answered OK (or Yes). "STARTED" is printed once the window
// runs; with SCRIPTED_CLOSE set the window then closes itself.
#include "ScriptedServices.h"
#include "app/MainWindow.h"
#include "app/Program.h"
#include "library/LibraryState.h"
#include "library/filing/LibraryFolder.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    LibraryFolder::enter(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QCoreApplication::applicationDirPath());
    ScriptedServices scripted;
    scripted.messages.echoToStdout = true;
    PlatformServices services = scripted.services();
    LibraryState library;
    return runProgram(services, library, [](MainWindow& window) {
        std::printf("STARTED\n");
        std::fflush(stdout);
        if (qEnvironmentVariableIsSet("SCRIPTED_CLOSE"))
            QTimer::singleShot(0, &window, &QWidget::close);
    });
}
