#pragma once

#include "library/pictures/DecodeJob.h"
#include "library/pictures/PictureDecoder.h"
#include "library/pictures/PictureSource.h"

#include <QFrame>
#include <QTimer>

#include <memory>

class PictureAnimation;

// Shows a picture centred and shrunk to fit, never enlarged; an animated GIF or WebP plays. A
// picture is decoded for the screen's pixels, so that it is as sharp as the screen allows. The
// interface never waits for a decode, nor for a file: the picture it is given (bytes, or a file
// read only then) is decoded on the decoding pool when first needed (painted or asked for), so
// that a picture replaced before it was ever shown costs no decode, and the same picture given
// again costs nothing; one that is sure to be shown can be decoded at once. The box is painted
// empty until the picture is ready; when the box is resized, the picture on show stands in until
// it is decoded for the new size. A decode no longer wanted (another picture given, the box
// resized or gone) is abandoned, not waited for. While decodes are held (the picture is looked at
// elsewhere), none is begun; the box catches up when they are let go.
class PictureBox : public QFrame {
    Q_OBJECT
  public:
    explicit PictureBox(QWidget* parent = nullptr);
    ~PictureBox() override;

    // The size a picture is decoded for: the box's inside in the screen's pixels.
    QSize pictureArea() const;

    enum class Decoding { WhenNeeded, Ahead };
    // Takes a picture; nothing, or what gives no picture, leaves the box empty.
    void setPicture(const PictureSource& source, Decoding decoding = Decoding::WhenNeeded);
    void setPictureBytes(const QByteArray& bytes, Decoding decoding = Decoding::WhenNeeded) {
        setPicture(PictureSource::ofBytes(bytes), decoding);
    }
    // Takes a picture with a decode of it for `area`, done or under way: when that is the box's own
    // area, nothing more is decoded. The decode is not the box's to abandon.
    void setDecodeJob(const PictureSource& source, const std::shared_ptr<DecodeJob>& job, QSize area);
    // The picture on show, for another view of the same picture.
    const PictureSource& picture() const { return m_source; }
    void holdDecodes(bool hold);
    // Whether the picture the box is to show is still being decoded (a decode wanted is begun).
    bool isDecoding() const;
    // The picture drawn now: null while it is being decoded and for bytes that give none.
    QImage shownImage() const;
    bool hasPicture() const { return !shownImage().isNull(); }

  signals:
    void leftButtonDown();
    void pictureChanged();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    // Takes the finished decode's picture, or begins the decode the picture still needs (also
    // when the box's area has changed since).
    void settle() const;
    // Decodes the picture again when it was decoded for another area than the box's now (the box
    // resized, or moved to a screen of another scale), unless it is whole already.
    void followArea() const;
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

    PictureSource m_source;
    bool m_decodesHeld = false;
    // The picture of m_source is still to be decoded or taken from m_decode.
    mutable bool m_pending = false;
    // The decode of m_source for m_decodeArea, done or under way; used if the area is still the same.
    mutable std::shared_ptr<DecodeJob> m_decode;
    mutable QSize m_decodeArea;
    mutable bool m_ownsDecode = false;
    mutable QImage m_still;
    // The area m_still was decoded for, and whether it was shrunk to fit it.
    mutable QSize m_stillArea;
    mutable bool m_stillShrunk = false;
    // The animation on show, if the picture is one, and its frame now.
    mutable std::unique_ptr<PictureAnimation> m_animation;
    mutable QImage m_frame;
    mutable QTimer m_frameTimer;
};
