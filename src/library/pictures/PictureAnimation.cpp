/*
 * Plays an animated picture frame by frame. open() chooses the reader from the format detected in
 * the bytes, and next() drives it: a null image from readFrame() ends a pass, after which it
 * either rewinds for another or stops, going by plays(). GIFs are read here through Qt; WebP comes
 * from PictureCodecs.
 */
#include "library/pictures/PictureAnimation.h"

#include "library/pictures/PictureCodecs.h"
#include "library/pictures/PictureDecoder.h"

#include <QBuffer>
#include <QImageReader>

namespace {

// Frames asked to stay for less than this are shown for 100 ms, as web browsers do: such files
// were made for them.
constexpr int kShortestFrame = 20;
constexpr int kFrameOfNoTime = 100;

// An animated GIF through Qt's reader.
class GifAnimation : public PictureAnimation {
  public:
    explicit GifAnimation(const QByteArray& bytes) : m_bytes(bytes) { rewind(); }

    // The constructor drops the result of rewind(), so open() asks here; a GIF of one frame is
    // refused as well.
    bool valid() const { return m_reader && m_reader->canRead() && m_reader->imageCount() > 1; }

  protected:
    Frame readFrame() override {
        QImage image = m_reader->read();
        return {image, m_reader->nextImageDelay()};
    }
    bool rewind() override {
        // The old reader goes first, since it points to the buffer replaced next.
        m_reader.reset();
        m_buffer = std::make_unique<QBuffer>();
        m_buffer->setData(m_bytes);
        m_buffer->open(QIODevice::ReadOnly);
        m_reader = std::make_unique<QImageReader>(m_buffer.get(), QByteArray("gif"));
        m_reader->setAllocationLimit(int(PictureDecoder::kMemoryBudget >> 20));
        return m_reader->canRead();
    }
    int plays() const override {
        // Qt counts the repeats after the first play; -1 is for ever.
        const int loops = m_reader->loopCount();
        // Two repeats make three plays, and no repeats one.
        return loops < 0 ? 0 : loops + 1;
    }

  private:
    QByteArray m_bytes;
    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<QImageReader> m_reader;
};

} // namespace

std::unique_ptr<PictureAnimation> PictureAnimation::open(const QByteArray& bytes) {
    switch (PictureDecoder::detectFormat(bytes)) {
    case PictureDecoder::Format::Gif: {
        auto gif = std::make_unique<GifAnimation>(bytes);
        if (gif->valid())
            return gif;
        return nullptr;
    }
    case PictureDecoder::Format::Webp:
        return PictureCodecs::webpAnimation(bytes);
    default:
        return nullptr;
    }
}

PictureAnimation::Frame PictureAnimation::next() {
    Frame frame = readFrame();
    if (frame.image.isNull()) {
        ++m_played;
        // With plays() at 1 the end of the first pass brings m_played to 1 and stops here, without
        // a rewind.
        if ((plays() != 0 && m_played >= plays()) || !rewind())
            return {};
        frame = readFrame();
    }
    if (frame.milliseconds < kShortestFrame)
        frame.milliseconds = kFrameOfNoTime;
    return frame;
}
