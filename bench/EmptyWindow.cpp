// The anchor of the start-up benchmark: an empty Qt Widgets window of the program's size, started
// the same way (same font set-up, centred), doing nothing else.
#include "app/InterfaceLanguage.h"
#include "app/WindowLayout.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    InterfaceLanguage::useInterfaceFont();
    InterfaceLanguage::useChineseQtTexts();
    QWidget window;
    window.setWindowTitle(QStringLiteral("empty window"));
    window.setFixedSize(WindowLayout::kClientSize);
    QRect frame(QPoint(0, 0), WindowLayout::kOuterSize);
    frame.moveCenter(window.screen()->availableGeometry().center());
    window.move(frame.topLeft());
    window.show();
    return QApplication::exec();
}
