#include "ProcessGuard.h"
#include "Program.h"
#include "QtPlatformServices.h"
#include "RunDirectory.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    ProcessGuard::keepMemoryPrivate();
    QApplication app(argc, argv);
    RunDirectory::enter(QCoreApplication::applicationDirPath());
    QtPlatform platform;
    PlatformServices services = platform.services();
    return runProgram(services);
}
