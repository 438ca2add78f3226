#include "Program.h"

#include "FatalReport.h"
#include "LibraryState.h"
#include "MainWindow.h"
#include "PlatformServices.h"

#include <QApplication>
#include <QFontInfo>

namespace {

// The layout's texts are spaced for a 12-pixel font whose blank is half as wide as a Chinese
// character ("共    页      张图" leaves gaps for the totals); WenQuanYi Micro Hei Mono is such a font.
void useLayoutFont() {
    QFont font(QStringLiteral("WenQuanYi Micro Hei Mono"));
    font.setPixelSize(12);
    if (QFontInfo(font).family() == font.family())
        QApplication::setFont(font);
}

} // namespace

int runProgram(PlatformServices& services, const std::function<void(MainWindow&)>& running) {
    FatalReport::installMessageBox(&services.messages);
    useLayoutFont();
    LibraryState library;
    MainWindow window(services, library);
    if (!window.startUp())
        return 0;
    window.centreOnScreen();
    window.show();
    if (running)
        running(window);
    return QApplication::exec();
}
