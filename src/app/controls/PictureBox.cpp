#include "app/controls/PictureBox.h"

#include "library/pictures/PictureAnimation.h"

#include <QMouseEvent>
#include <QPainter>

PictureBox::PictureBox(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    m_frameTimer.setSingleShot(true);
    connect(&m_frameTimer, &QTimer::timeout, this, [this] { showNextFrame(); });
}

PictureBox::~PictureBox() = default;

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

void PictureBox::setPictureBytes(const QByteArray& bytes, Decoding decoding) {
    // The same file content again (a step shows its record twice) is already on show, unless it
    // is yet to be decoded and is now to be decoded ahead.
    const bool decodedOrUnderWay = !m_pending || m_ahead.valid();
    if (bytes.isSharedWith(m_source) && !bytes.isEmpty() &&
        (decoding == Decoding::WhenNeeded || decodedOrUnderWay))
        return;
    m_source = bytes;
    forgetDecoded();
    if (decoding == Decoding::Ahead) {
        m_aheadArea = pictureArea();
        m_ahead = std::async(std::launch::async, [this, bytes, area = m_aheadArea] {
            PictureDecoder::Picture picture = PictureDecoder::decode(bytes, area);
            // Painted when ready. The box waits for this decode before it goes, and a call
            // queued for a box that has gone is dropped.
            QMetaObject::invokeMethod(this, qOverload<>(&QWidget::update), Qt::QueuedConnection);
            return picture;
        });
    }
    update();
    emit pictureBytesChanged();
}

void PictureBox::setDecodedPicture(const QByteArray& bytes, const PictureDecoder::Picture& picture,
                                   QSize area) {
    if (bytes.isSharedWith(m_source) && !bytes.isEmpty())
        return;
    m_source = bytes;
    forgetDecoded();
    if (area == pictureArea()) {
        m_pending = false;
        adopt(picture);
    }
    update();
    emit pictureBytesChanged();
}

void PictureBox::forgetDecoded() {
    m_pending = true;
    m_ahead = {}; // waits for a decode still running ahead (a future of std::async does)
    stopAnimation();
    m_still = QImage();
}

void PictureBox::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    // The picture was shrunk for the old size: it is decoded again for the new one when painted.
    if (!m_source.isEmpty() && !m_pending)
        forgetDecoded();
}

bool PictureBox::stillDecodingAhead() const {
    return m_pending && m_ahead.valid() &&
           m_ahead.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

void PictureBox::decodePending() const {
    if (!m_pending)
        return;
    m_pending = false;
    if (m_ahead.valid()) {
        const PictureDecoder::Picture picture = m_ahead.get();
        if (m_aheadArea == pictureArea()) {
            adopt(picture);
            return;
        }
    }
    adopt(PictureDecoder::decode(m_source, pictureArea()));
}

void PictureBox::adopt(const PictureDecoder::Picture& picture) const {
    m_still = picture.image;
    if (picture.animation.isEmpty() || m_still.isNull())
        return;
    m_animation = PictureAnimation::open(picture.animation);
    showNextFrame();
}

bool PictureBox::hasPicture() const {
    decodePending();
    return !m_still.isNull();
}

QImage PictureBox::shownImage() const {
    decodePending();
    return m_frame.isNull() ? m_still : m_frame;
}

void PictureBox::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (stillDecodingAhead())
        return;
    const QImage image = shownImage();
    if (image.isNull())
        return;
    QPainter painter(this);
    const QRect area = contentsRect();
    const QSize size = PictureDecoder::fitInside(image.size(), area.size());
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
