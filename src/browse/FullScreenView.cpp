#include "browse/FullScreenView.h"

#include "app/controls/PictureBox.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <QWheelEvent>

FullScreenView::FullScreenView(PictureBox* preview, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint), preview(preview), picture(new PictureBox(this)) {
    setObjectName(QStringLiteral("FullScreenView"));
    setWindowTitle(owner->windowTitle());
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    picture->setObjectName(QStringLiteral("FullScreenPicture"));
    picture->setFrameStyle(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picture);
    connect(preview, &PictureBox::pictureChanged, this, [this] {
        if (isVisible())
            follow();
    });
    connect(picture, &PictureBox::leftButtonDown, this, &FullScreenView::stepForward);
}

void FullScreenView::previewTakes(const Preview::ShownPicture& shown) {
    m_previewTakes = shown;
}

void FullScreenView::follow() {
    const PictureSource& source = preview->picture();
    // The preview may show a picture of no record (the default picture at start-up): only a
    // record's file is looked for among those read ahead, and has its neighbours read ahead.
    const Preview::ShownPicture& shown = m_previewTakes;
    const bool ofRecord = source.isFile() && source.sameAs(shown.source);
    const QSize area = picture->pictureArea();
    if (const std::shared_ptr<DecodeJob> readAlready =
            ofRecord ? m_readAhead.take(source.path, area, *source.stamp) : nullptr)
        picture->setDecodeJob(source, readAlready, area);
    else
        picture->setPicture(source, PictureBox::Decoding::Ahead);
    if (ofRecord)
        m_readAhead.want(source.path, shown.ahead, area);
    else
        m_readAhead.want({}, {}, {});
}

void FullScreenView::open() {
    emit opened();
    if (const QScreen* screen = parentWidget()->screen())
        setGeometry(screen->geometry());
    // Laid out now, so that the picture and the ones a step would show next are decoded at once
    // for the size they will be shown at, while the view is being mapped.
    layout()->activate();
    follow();
    showFullScreen();
    raise();
    activateWindow();
}

void FullScreenView::contextMenuEvent(QContextMenuEvent* event) {
    emit menuRequested(event->reason() == QContextMenuEvent::Mouse ? event->globalPos()
                                                                   : mapToGlobal(rect().center()));
}

void FullScreenView::keyPressEvent(QKeyEvent* event) {
    if (event->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_C)) {
        emit copyRequested();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Space:
        emit stepForward();
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Backspace:
        emit stepBack();
        break;
    case Qt::Key_Escape:
    case Qt::Key_F11:
        close();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void FullScreenView::wheelEvent(QWheelEvent* event) {
    // One step a notch: rolling down goes on, rolling up goes back. A touchpad turns the wheel in
    // small parts, which add up to notches.
    m_wheelAngle += event->angleDelta().y();
    for (; m_wheelAngle <= -QWheelEvent::DefaultDeltasPerStep;
         m_wheelAngle += QWheelEvent::DefaultDeltasPerStep)
        emit stepForward();
    for (; m_wheelAngle >= QWheelEvent::DefaultDeltasPerStep;
         m_wheelAngle -= QWheelEvent::DefaultDeltasPerStep)
        emit stepBack();
    event->accept();
}

void FullScreenView::hideEvent(QHideEvent* event) {
    // Screen-sized pictures are not kept while nobody looks at them.
    picture->setPicture({});
    m_readAhead.want({}, {}, {});
    m_wheelAngle = 0;
    QWidget::hideEvent(event);
    emit closed();
}
