#include "CommandLine.h"
#include "ProcessGuard.h"
#include "Program.h"
#include "QtPlatformServices.h"
#include "RunDirectory.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    ProcessGuard::keepMemoryPrivate();
    // Read before the application starts, so that --help and --version work without a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const auto parsed = CommandLine::parse(arguments);
    if (const int* exitCode = std::get_if<int>(&parsed))
        return *exitCode;
    const CommandLine::Options& options = std::get<CommandLine::Options>(parsed);

    QApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(PICTURE_MANAGER_VERSION));
    RunDirectory::enter(CommandLine::libraryFolder(options.library));
    QtPlatform platform;
    PlatformServices services = platform.services();
    return runProgram(services, {}, options.hotKey);
}
