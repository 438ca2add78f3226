#include "app/CommandLine.h"
#include "app/Program.h"
#include "app/WindowOfLibrary.h"
#include "app/platform/QtPlatformServices.h"
#include "app/platform/SessionBus.h"
#include "library/LibraryState.h"
#include "library/filing/LibraryFolder.h"
#include "library/pictures/DecodeJob.h"
#include "library/pictures/PictureMemory.h"
#include "library/reading/TextReading.h"
#include "library/settings/StoreCheckSetting.h"
#include "library/store/ProcessGuard.h"
#include "library/store/StorePassword.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

// Hands a command to the window that holds the library (it needs no display here); 1, after
// saying so, when no window holds it.
int askTheWindow(int argc, char* argv[], const CommandLine::Options& options) {
    QCoreApplication app(argc, argv);
    const QString folder = CommandLine::libraryFolder(options.library, false);
    const auto command = options.command == CommandLine::Command::Next       ? WindowOfLibrary::Command::Next
                         : options.command == CommandLine::Command::Previous ? WindowOfLibrary::Command::Previous
                                                                             : WindowOfLibrary::Command::Pick;
    // A desktop that runs the command from a shortcut hands it a token to give the focus on with.
    if (WindowOfLibrary::ask(folder, command, qgetenv("XDG_ACTIVATION_TOKEN")))
        return 0;
    std::fprintf(stderr, "picture-manager: no window of the library %s is running; start picture-manager first\n",
                 QFile::encodeName(folder).constData());
    return 1;
}

// Runs the program on the library the command line names; gives the exit code once the window
// has closed and the library with it.
int run(int argc, char* argv[]) {
    ProcessGuard::keepMemoryPrivate();
    PictureMemory::returnLargeBuffersToTheSystem();
    takeStorePasswordFromEnvironment(argv);
    // Read before the application starts, so that --help and --version work without a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const auto parsed = CommandLine::parse(arguments);
    if (const int* exitCode = std::get_if<int>(&parsed))
        return *exitCode;
    CommandLine::Options options = std::get<CommandLine::Options>(parsed);
    if (options.command != CommandLine::Command::None)
        return askTheWindow(argc, argv, options);
    // A folder of pictures or a picture file, as a viewer is started on, is no library: the user's
    // own library opens, and offers to take the pictures in. They are left as they are.
    QString picturesToOffer;
    if (CommandLine::isFolderOfPictures(options.library) || CommandLine::isPictureFile(options.library)) {
        picturesToOffer = QDir(options.library).absolutePath();
        options.library.clear();
    }

    LibraryFolder::enter(CommandLine::libraryFolder(options.library));
    // The store's key derivation, the costliest step of a start, and the reading of the records
    // run while the application connects to the display and builds the window.
    LibraryState library;
    library.beginOpening(LibraryFolder::path());

    QApplication app(argc, argv);
    SessionBus::connectInTheBackground();
    QCoreApplication::setApplicationVersion(QStringLiteral(PICTURE_MANAGER_VERSION));
    QtPlatform platform;
    PlatformServices services = platform.services();
    const int exitCode = runProgram(services, library, {}, options, picturesToOffer);
    // The next start finds the store as it is left now, sound, or looks at all of it again.
    if (library.pictureStore.isOpen()) {
        QString problem;
        if (!StoreCheckSetting::keepCheckedStamp(LibraryFolder::path(), library.pictureStore.closeSound(),
                                                 &problem))
            std::fprintf(stderr, "picture-manager: %s\n", qPrintable(problem));
    }
    return exitCode;
}

// How long the end of the program gives decodes, and the text reading, no longer wanted to stop.
constexpr std::chrono::milliseconds kDecodesStopWithin{500};

} // namespace

int main(int argc, char* argv[]) {
    const int exitCode = run(argc, argv);
    // Everything of the library is written and closed now. A decode that its library cannot stop
    // mid-way (libheif's) is not waited for: the process ends without the clean-up of static
    // objects, which that decode may still be using.
    if (!DecodeJob::stopAll(kDecodesStopWithin) || !TextReading::stopAll(kDecodesStopWithin)) {
        std::fflush(nullptr);
        std::_Exit(exitCode);
    }
    return exitCode;
}
