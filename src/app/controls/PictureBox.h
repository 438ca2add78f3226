#pragma once

#include "library/pictures/DecodeJob.h"
#include "library/pictures/PictureDecoder.h"

#include <QFrame>
#include <QTimer>

#include <memory>

class PictureAnimation;

// Shows a picture centred and shrunk to fit, never enlarged; an animated GIF or WebP plays. The
// interface never waits for a decode: the bytes it is given are decoded on the decoding pool, when
// the picture is first needed (painted or asked for), so that a picture replaced before it was ever
// shown costs no decode, and the same bytes given again cost nothing; bytes that are sure to be
// shown can be decoded at once. The box is painted empty until the picture is ready. A decode no
// longer wanted (other bytes given, the box resized or gone) is abandoned, not waited for.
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
    // Takes the bytes of an image file with a decode of them for `area`, done or under way: when
    // that is the box's own area, nothing more is decoded. The decode is not the box's to abandon.
    void setDecodeJob(const QByteArray& bytes, const std::shared_ptr<DecodeJob>& job, QSize area);
    // The bytes on show, for another view of the same picture.
    QByteArray pictureBytes() const { return m_source; }
    // Whether the picture the box is to show is still being decoded (a decode wanted is begun).
    bool isDecoding() const;
    // The picture drawn now: null while it is being decoded and for bytes that give none.
    QImage shownImage() const;
    bool hasPicture() const { return !shownImage().isNull(); }

  signals:
    void leftButtonDown();
    void pictureBytesChanged();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // Takes the finished decode's picture, or begins the decode the picture still needs.
    void settle() const;
    void startDecode() const;
    // Asks the decode under way to repaint the box when it ends.
    void watchDecode() const;
    // Lets go of the decode under way, abandoning it when it is the box's own.
    void dropDecode() const;
    void adopt(const PictureDecoder::Picture& picture) const;
    // Drops the decoded picture; it is decoded from m_source again when next needed.
    void forgetDecoded();
    void stopAnimation() const;
    // Shows the animation's next frame and waits for as long as it asks.
    void showNextFrame() const;

    QByteArray m_source;
    // The picture of m_source is still to be decoded or taken from m_decode.
    mutable bool m_pending = false;
    // The decode of m_source for m_decodeArea, done or under way; used if the area is still the same.
    mutable std::shared_ptr<DecodeJob> m_decode;
    mutable QSize m_decodeArea;
    mutable bool m_ownsDecode = false;
    mutable QImage m_still;
    // The area m_still was decoded for.
    mutable QSize m_stillArea;
    // The animation on show, if the picture is one, and its frame now.
    mutable std::unique_ptr<PictureAnimation> m_animation;
    mutable QImage m_frame;
    mutable QTimer m_frameTimer;
};
