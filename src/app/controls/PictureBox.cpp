#include "app/controls/PictureBox.h"

#include "library/pictures/PictureAnimation.h"

#include <QMouseEvent>
#include <QtMath>
#include <QPainter>

PictureBox::PictureBox(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    m_frameTimer.setSingleShot(true);
    connect(&m_frameTimer, &QTimer::timeout, this, [this] { showNextFrame(); });
}

PictureBox::~PictureBox() {
    dropDecode();
}

QSize PictureBox::pictureArea() const {
    const QSizeF inside = QSizeF(contentsRect().size()) * devicePixelRatioF();
    return QSize(qFloor(inside.width()), qFloor(inside.height()));
}

void PictureBox::stopAnimation() const {
    m_frameTimer.stop();
    m_animation.reset();
    m_frame = QImage();
}

void PictureBox::showNextFrame() const {
    if (!m_animation)
        return;
    const PictureAnimation::Frame frame = m_animation->next();
    // At its end (or a frame that does not read) the frame on show stays.
    if (frame.image.isNull())
        return;
    // Each frame fitted to the size the still picture was shrunk to.
    m_frame = frame.image.size() == m_still.size()
                  ? frame.image
                  : frame.image.scaled(m_still.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_frameTimer.start(frame.milliseconds);
    const_cast<PictureBox*>(this)->update();
}

void PictureBox::setPicture(const PictureSource& source, Decoding decoding) {
    // The same picture again (a step shows its record twice) is already on show or on its way.
    if (source.sameAs(m_source) && !source.isEmpty()) {
        if (decoding == Decoding::Ahead)
            settle();
        return;
    }
    m_source = source;
    forgetDecoded();
    if (decoding == Decoding::Ahead)
        settle();
    update();
    emit pictureChanged();
}

void PictureBox::setDecodeJob(const PictureSource& source, const std::shared_ptr<DecodeJob>& job, QSize area) {
    if (source.sameAs(m_source) && !source.isEmpty())
        return;
    m_source = source;
    forgetDecoded();
    if (job && area == pictureArea()) {
        m_decode = job;
        m_decodeArea = area;
        m_ownsDecode = false;
        watchDecode();
    }
    update();
    emit pictureChanged();
}

void PictureBox::holdDecodes(bool hold) {
    m_decodesHeld = hold;
    if (!hold)
        update();
}

void PictureBox::forgetDecoded() {
    m_pending = !m_source.isEmpty();
    dropDecode();
    stopAnimation();
    m_still = QImage();
    m_stillShrunk = false;
}

void PictureBox::dropDecode() const {
    if (!m_decode)
        return;
    if (m_ownsDecode)
        m_decode->abandon();
    else
        m_decode->whenDone(nullptr);
    m_decode.reset();
}

void PictureBox::startDecode() const {
    m_decodeArea = pictureArea();
    m_decode = DecodeJob::start(m_source, m_decodeArea);
    m_ownsDecode = true;
    watchDecode();
}

void PictureBox::watchDecode() const {
    // Called on the decoding thread with the job locked, which the box's end waits for: the box is
    // there while the call is queued, and a call queued for a box that has gone is dropped.
    auto* box = const_cast<PictureBox*>(this);
    m_decode->whenDone([box] { QMetaObject::invokeMethod(box, qOverload<>(&QWidget::update), Qt::QueuedConnection); });
}

void PictureBox::followArea() const {
    const QSize area = pictureArea();
    if (m_source.isEmpty() || m_pending || m_stillArea == area)
        return;
    // A picture that was not shrunk is whole: a box as large shows it as it is.
    if (!m_stillShrunk && PictureDecoder::fitInside(m_still.size(), area) == m_still.size()) {
        m_stillArea = area;
        return;
    }
    // An animation starts again from its first frame once decoded anew; a still picture stands in
    // for itself meanwhile.
    if (m_animation)
        const_cast<PictureBox*>(this)->forgetDecoded();
    else
        m_pending = true;
}

void PictureBox::settle() const {
    followArea();
    if (!m_pending)
        return;
    if (m_decode && m_decodeArea != pictureArea())
        dropDecode();
    if (!m_decode) {
        if (!m_decodesHeld)
            startDecode();
        return;
    }
    if (!m_decode->isDone())
        return;
    // Given up by the read-ahead it came from (its file changed meanwhile): decoded here anew.
    if (m_decode->isAbandoned()) {
        dropDecode();
        startDecode();
        return;
    }
    m_pending = false;
    const PictureDecoder::Picture picture = m_decode->picture();
    m_stillArea = m_decodeArea;
    dropDecode();
    adopt(picture);
    // Shrunk when it touches the area's edge; one that only happens to be as large is taken for
    // shrunk too, which costs at most a decode more.
    m_stillShrunk = !m_still.isNull() &&
                    (m_still.width() >= m_stillArea.width() || m_still.height() >= m_stillArea.height());
}

void PictureBox::adopt(const PictureDecoder::Picture& picture) const {
    m_still = picture.image;
    if (picture.animation.isEmpty() || m_still.isNull())
        return;
    m_animation = PictureAnimation::open(picture.animation);
    showNextFrame();
}

bool PictureBox::isDecoding() const {
    settle();
    return m_pending;
}

QImage PictureBox::shownImage() const {
    settle();
    return m_frame.isNull() ? m_still : m_frame;
}

void PictureBox::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    const QImage image = shownImage();
    if (image.isNull())
        return;
    QPainter painter(this);
    const QRect area = contentsRect();
    // Sizes here are the box's own, not the screen's pixels: a picture decoded for the screen's
    // pixels is drawn at the size it has at scale 1, and so is one shrunk for another area that
    // stands in for a moment.
    const QSize size = m_stillShrunk ? image.size().scaled(area.size(), Qt::KeepAspectRatio)
                                     : PictureDecoder::fitInside(image.size(), area.size());
    QRect target(QPoint(0, 0), size);
    target.moveCenter(area.center());
    painter.setClipRect(area);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    QFrame::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit leftButtonDown();
}
