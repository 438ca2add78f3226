#include "app/controls/KeyButton.h"

#include <QKeyEvent>

void KeyButton::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
        emit keyDown(37);
        return;
    case Qt::Key_Up:
        emit keyDown(38);
        return;
    case Qt::Key_Right:
        emit keyDown(39);
        return;
    case Qt::Key_Down:
        emit keyDown(40);
        return;
    default:
        QPushButton::keyPressEvent(event);
    }
}
