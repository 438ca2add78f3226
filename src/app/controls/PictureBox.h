#pragma once

#include "library/pictures/PictureDecoder.h"

#include <QFrame>
#include <QTimer>

#include <future>
#include <memory>

class PictureAnimation;

// Shows a picture centred and shrunk to fit, never enlarged; an animated GIF or WebP plays. The bytes it is
// given are decoded when the picture is first needed (painted or asked for), so that a picture
// replaced before it was ever shown costs no decode, and the same bytes given again cost nothing.
// Bytes that are sure to be shown can be decoded ahead on a worker thread instead: the box is
// painted empty until the picture is ready, so that nothing waits for it.
class PictureBox : public QFrame {
    Q_OBJECT
  public:
    explicit PictureBox(QWidget* parent = nullptr);
    ~PictureBox() override;

    // The size a picture is fitted into.
    QSize pictureArea() const { return contentsRect().size(); }

    enum class Decoding { WhenNeeded, Ahead };
    // Takes the bytes of an image file; empty or unreadable bytes leave the box empty.
    void setPictureBytes(const QByteArray& bytes, Decoding decoding = Decoding::WhenNeeded);
    // Takes the bytes of an image file with their picture, decoded already for `area`: when that
    // is the box's own, nothing is decoded.
    void setDecodedPicture(const QByteArray& bytes, const PictureDecoder::Picture& picture, QSize area);
    // The bytes on show, for another view of the same picture.
    QByteArray pictureBytes() const { return m_source; }
    bool hasPicture() const;
    QImage shownImage() const;

  signals:
    void leftButtonDown();
    void pictureBytesChanged();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // Whether the picture the box is to show is still being decoded ahead.
    bool stillDecodingAhead() const;
    void decodePending() const;
    void adopt(const PictureDecoder::Picture& picture) const;
    // Drops the decoded picture; it is decoded from m_source again when next needed.
    void forgetDecoded();
    void stopAnimation() const;
    // Shows the animation's next frame and waits for as long as it asks.
    void showNextFrame() const;

    QByteArray m_source;
    // Filled from m_source when first needed.
    mutable bool m_pending = false;
    // A decode of m_source begun ahead for the area m_aheadArea; used if the area is still the same.
    mutable std::future<PictureDecoder::Picture> m_ahead;
    QSize m_aheadArea;
    mutable QImage m_still;
    // The animation on show, if the picture is one, and its frame now.
    mutable std::unique_ptr<PictureAnimation> m_animation;
    mutable QImage m_frame;
    mutable QTimer m_frameTimer;
};
