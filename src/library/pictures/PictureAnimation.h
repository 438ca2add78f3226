#pragma once

#include <QByteArray>
#include <QImage>

#include <memory>

// The frames of an animated picture (a GIF or a WebP with more than one frame), read one after
// another as they are shown, so that only the frame on show is in memory.
class PictureAnimation {
  public:
    struct Frame {
        QImage image; // the whole canvas, null once the animation has ended or a frame does not read
        int milliseconds = 0;
    };

    // The animation of `bytes`; null when they hold no animated GIF or WebP, or its canvas is
    // beyond the memory budget of a decode.
    static std::unique_ptr<PictureAnimation> open(const QByteArray& bytes);
    virtual ~PictureAnimation() = default;

    // The next frame; after the last, the first again as often as the file says to play it.
    Frame next();

  protected:
    // The next frame of the current pass, a null image after the last; the pass begins again
    // after rewind().
    virtual Frame readFrame() = 0;
    virtual bool rewind() = 0;
    // How often the file asks to be played: 0 for ever.
    virtual int plays() const = 0;

  private:
    int m_played = 0;
};
