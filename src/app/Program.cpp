#include "app/Program.h"

#include "app/InterfaceLanguage.h"
#include "app/MainWindow.h"
#include "app/WindowOfLibrary.h"
#include "library/LibraryState.h"
#include "library/filing/LibraryFolder.h"
#include "library/platform/PlatformServices.h"

#include <QApplication>
#include <QTimer>

int runProgram(PlatformServices& services, LibraryState& library,
               const std::function<void(MainWindow&)>& running, std::optional<QKeyCombination> hotKey,
               const QString& hotKeyProblem, const QString& picturesToOffer) {
    InterfaceLanguage::useInterfaceFont();
    InterfaceLanguage::useChineseQtTexts();
    MainWindow window(services, library);
    window.setHotKey(hotKey);
    if (const std::optional<int> stopped = window.startUp(picturesToOffer))
        return *stopped;
    window.centreOnScreen();
    window.show();
    // A second start on this library brings this window to the front.
    WindowOfLibrary windowOfLibrary;
    windowOfLibrary.answerFor(&window, LibraryFolder::path());
    QObject::connect(&windowOfLibrary, &WindowOfLibrary::picturesOffered, &window, &MainWindow::offerToAdd);
    if (!picturesToOffer.isEmpty())
        QTimer::singleShot(0, &window, [&window, picturesToOffer] { window.offerToAdd(picturesToOffer); });
    if (!hotKeyProblem.isEmpty())
        window.sayForAWhile(hotKeyProblem);
    if (running)
        running(window);
    return QApplication::exec();
}
