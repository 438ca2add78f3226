/*
 * Arrow keys are emitted as a signal and go no further; other keys keep QPushButton's handling.
 */
#include "app/controls/KeyButton.h"

#include <QKeyEvent>

void KeyButton::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        emit arrowKeyPressed(Qt::Key(event->key()));
        return;
    default:
        QPushButton::keyPressEvent(event);
    }
}
