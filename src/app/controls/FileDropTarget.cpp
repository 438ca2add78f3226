/*
 * Filters the events of the installed widgets: drags of addresses from outside the program are
 * accepted, and their drop is passed on as a signal. Other events go on to the widget.
 */
#include "app/controls/FileDropTarget.h"

#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

void FileDropTarget::install(QWidget* widget) {
    widget->setAcceptDrops(true);
    widget->installEventFilter(this);
}

bool FileDropTarget::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Drag enter and move events both derive from QDropEvent, so one cast serves both.
        auto* drag = static_cast<QDropEvent*>(event);
        // A row dragged within the window carries a picture the library holds already.
        if (!drag->mimeData()->hasUrls() || drag->source())
            return QObject::eventFilter(watched, event);
        drag->acceptProposedAction();
        // True ends the event here, before the widget sees it.
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!drop->mimeData()->hasUrls() || drop->source())
            return QObject::eventFilter(watched, event);
        drop->acceptProposedAction();
        emit dropped(drop->mimeData()->urls());
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
