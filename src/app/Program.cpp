#include "Program.h"

#include "FatalReport.h"
#include "LibraryState.h"
#include "MainWindow.h"
#include "PlatformServices.h"

#include <QApplication>
#include <QFont>

int runProgram(PlatformServices& services)
{
    FatalReport::installMessageBox(&services.messages);
    // The layout's pixel sizes are made for a 12-pixel interface font.
    QFont font = QApplication::font();
    font.setPixelSize(12);
    QApplication::setFont(font);
    LibraryState library;
    MainWindow window(services, library);
    if (!window.startUp())
        return 0;
    window.centreOnScreen();
    window.show();
    return QApplication::exec();
}
