/*
 * Decodes WebP bytes with libwebp and offers the four entry functions to the program as one table
 * of pointers. A still is scaled while it decodes, straight into a QImage's memory; an animation
 * goes through libwebp's animation decoder, which yields whole canvases, either the first alone or
 * one after another for playback. Sizes from the header pass fitsMemoryBudget before pixel memory
 * is allocated. A WebPData only points at the bytes, so they must outlive the demuxer or decoder
 * made from it.
 */
#include "library/pictures/ExifOrientation.h"
#include "library/pictures/PictureAnimation.h"
#include "library/pictures/CodecModule.h"
#include "library/pictures/PictureCodecs.h"
#include "library/pictures/PictureDecoder.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <memory>

namespace PictureCodecs {

namespace {

struct DemuxDeleter {
    void operator()(WebPDemuxer* demux) const { WebPDemuxDelete(demux); }
};
struct AnimationDeleter {
    void operator()(WebPAnimDecoder* decoder) const { WebPAnimDecoderDelete(decoder); }
};

// A chunk of the file ("ICCP", "EXIF"); empty when it has none.
QByteArray chunk(WebPDemuxer* demux, const char* fourcc) {
    WebPChunkIterator iterator;
    // Chunks are numbered from 1, so this asks for the first of its kind.
    if (!WebPDemuxGetChunk(demux, fourcc, 1, &iterator))
        return {};
    // The iterator points into the file's bytes; this constructor copies them, so the result may
    // outlive both iterator and demuxer.
    const QByteArray data(reinterpret_cast<const char*>(iterator.chunk.bytes),
                          qsizetype(iterator.chunk.size));
    WebPDemuxReleaseChunkIterator(&iterator);
    return data;
}

// A still picture, scaled to `shown` by libwebp as it decodes.
QImage decodeStill(const WebPData& data, const WebPBitstreamFeatures& features, QSize shown) {
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config))
        return {};
    if (shown != QSize(features.width, features.height)) {
        config.options.use_scaling = 1;
        config.options.scaled_width = shown.width();
        config.options.scaled_height = shown.height();
    }
    // Straight into the picture's memory, in its own byte order (opaque pixels get alpha 255).
    QImage image(shown, features.has_alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    // Null when the memory cannot be had or `shown` is empty; libwebp must not be given its bits
    // then.
    if (image.isNull())
        return {};
    const bool littleEndian = Q_BYTE_ORDER == Q_LITTLE_ENDIAN;
    // QImage keeps a pixel as a native 32-bit number, alpha highest: 0xFF102030 lies in memory as
    // 30 20 10 FF on a little-endian machine, hence BGRA there and ARGB otherwise. The modes with
    // lower-case colour letters premultiply by alpha, as the image's format demands.
    config.output.colorspace =
        features.has_alpha ? (littleEndian ? MODE_bgrA : MODE_Argb) : (littleEndian ? MODE_BGRA : MODE_ARGB);
    // libwebp writes into `image` and does not own that memory, so WebPFreeDecBuffer below leaves
    // the pixels alone.
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = image.bits();
    config.output.u.RGBA.stride = int(image.bytesPerLine());
    config.output.u.RGBA.size = size_t(image.sizeInBytes());
    const VP8StatusCode status = WebPDecode(data.bytes, data.size, &config);
    WebPFreeDecBuffer(&config.output);
    // A failed decode may have filled part of the rows; that partial picture is dropped.
    return status == VP8_STATUS_OK ? image : QImage();
}

// libwebp's animation decoder keeps two canvases (the frame being made and the one before): both
// have to fit the budget, checked from the header before it is made.
bool animationFitsMemoryBudget(const WebPData& data) {
    WebPBitstreamFeatures features;
    // Two canvases count as one of double height: 1000 x 1000 is tested as 1000 x 2000. Widening
    // to qint64 first keeps the doubling from overflowing an int.
    return WebPGetFeatures(data.bytes, data.size, &features) == VP8_STATUS_OK &&
           fitsMemoryBudget(features.width, qint64(features.height) * 2);
}

// The first frame of an animation, on its canvas.
QImage decodeFirstFrame(const WebPData& data) {
    if (!animationFitsMemoryBudget(data))
        return {};
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options))
        return {};
    options.color_mode = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? MODE_bgrA : MODE_Argb;
    const std::unique_ptr<WebPAnimDecoder, AnimationDeleter> decoder(WebPAnimDecoderNew(&data, &options));
    WebPAnimInfo info;
    if (!decoder || !WebPAnimDecoderGetInfo(decoder.get(), &info) ||
        !fitsMemoryBudget(info.canvas_width, info.canvas_height))
        return {};
    uint8_t* frame = nullptr;
    int timestamp = 0;
    // Each call gives the full canvas, not just the rectangle the frame changes, with rows packed
    // at 4 bytes a pixel.
    if (!WebPAnimDecoderGetNext(decoder.get(), &frame, &timestamp))
        return {};
    // The frame belongs to the decoder: it is copied before the decoder goes.
    return QImage(frame, int(info.canvas_width), int(info.canvas_height), int(info.canvas_width) * 4,
                  QImage::Format_ARGB32_Premultiplied)
        .copy();
}

// An animated WebP, its frames composed on the canvas by libwebp.
class WebpAnimation : public PictureAnimation {
  public:
    // Any failure, or fewer than two frames, leaves m_decoder null, which is how valid() learns of
    // it. `data` points into m_bytes rather than the parameter, because the decoder goes on
    // reading after the constructor returns.
    explicit WebpAnimation(const QByteArray& bytes) : m_bytes(bytes) {
        const WebPData data{reinterpret_cast<const uint8_t*>(m_bytes.constData()), size_t(m_bytes.size())};
        WebPAnimDecoderOptions options;
        if (!animationFitsMemoryBudget(data) || !WebPAnimDecoderOptionsInit(&options))
            return;
        options.color_mode = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? MODE_bgrA : MODE_Argb;
        m_decoder.reset(WebPAnimDecoderNew(&data, &options));
        if (m_decoder &&
            (!WebPAnimDecoderGetInfo(m_decoder.get(), &m_info) ||
             !fitsMemoryBudget(m_info.canvas_width, m_info.canvas_height) || m_info.frame_count < 2))
            m_decoder.reset();
    }

    // Must be true before frames are read or rewound: those methods use the decoder without
    // testing it.
    bool valid() const { return bool(m_decoder); }

  protected:
    // Gives the next canvas and how long it is shown; an empty Frame at the end or when decoding
    // fails.
    Frame readFrame() override {
        uint8_t* pixels = nullptr;
        int endsAt = 0;
        if (!WebPAnimDecoderHasMoreFrames(m_decoder.get()) ||
            !WebPAnimDecoderGetNext(m_decoder.get(), &pixels, &endsAt))
            return {};
        const int width = int(m_info.canvas_width), height = int(m_info.canvas_height);
        // The canvas belongs to the decoder and changes with the next frame: copied.
        const QImage image =
            QImage(pixels, width, height, width * 4, QImage::Format_ARGB32_Premultiplied).copy();
        // libwebp reports when a frame ends, counted from the start of the animation, so the
        // duration is the difference: ends at 100 and 250 give 100 and 150 ms.
        const int milliseconds = endsAt - m_endOfLast;
        m_endOfLast = endsAt;
        return {image, milliseconds};
    }
    bool rewind() override {
        WebPAnimDecoderReset(m_decoder.get());
        // Must go together with the decoder's reset, as its times start again from 0: keeping 250
        // here would make a first frame ending at 100 last -150 ms.
        m_endOfLast = 0;
        return true;
    }
    // In WebP a loop count of 0 means endless repetition; it is passed on as it stands.
    int plays() const override { return int(m_info.loop_count); }

  private:
    QByteArray m_bytes; // the decoder reads them while it lives
    // Declared after m_bytes so that it is destroyed first, while the bytes it reads still exist.
    std::unique_ptr<WebPAnimDecoder, AnimationDeleter> m_decoder;
    WebPAnimInfo m_info{};
    int m_endOfLast = 0;
};

} // namespace

std::unique_ptr<PictureAnimation> webpAnimation(const QByteArray& bytes) {
    auto animation = std::make_unique<WebpAnimation>(bytes);
    if (!animation->valid())
        return nullptr;
    return animation;
}

bool webpIsAnimated(const QByteArray& bytes) {
    const WebPData data{reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())};
    const std::unique_ptr<WebPDemuxer, DemuxDeleter> demux(WebPDemux(&data));
    // The frame count comes from the container's structure, without decoding a frame. A file
    // flagged as animated but holding one frame answers false.
    return demux && WebPDemuxGetI(demux.get(), WEBP_FF_FRAME_COUNT) > 1;
}

QImage decodeWebp(const QByteArray& bytes, QSize target) {
    const WebPData data{reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())};
    WebPBitstreamFeatures features;
    if (WebPGetFeatures(data.bytes, data.size, &features) != VP8_STATUS_OK ||
        !fitsMemoryBudget(features.width, features.height))
        return {};
    const std::unique_ptr<WebPDemuxer, DemuxDeleter> demux(WebPDemux(&data));
    if (!demux)
        return {};
    // Read before decoding, because a quarter turn changes the box the still is scaled for.
    const int orientation = ExifOrientation::fromExif(chunk(demux.get(), "EXIF"));
    QImage image;
    if (features.has_animation) {
        // `target` plays no part here: the first frame comes at full canvas size.
        image = decodeFirstFrame(data);
    } else {
        // Fitted before it is turned: the box's sides swap with the picture's.
        QSize box = target;
        // For a stored 4000 x 3000 picture needing a quarter turn and a target of 800 x 600, the
        // box becomes 600 x 800; the picture is decoded at 600 x 450 and turned to 450 x 600,
        // which fits the target.
        if (box.isValid() && ExifOrientation::swapsSides(orientation))
            box.transpose();
        image = decodeStill(data, features,
                            PictureDecoder::fitInside(QSize(features.width, features.height), box));
    }
    if (image.isNull())
        return {};
    image = ExifOrientation::applied(image, orientation);
    // Set last, on the image that is returned, since turning may produce a new one.
    setColourProfile(image, chunk(demux.get(), "ICCP"));
    return image;
}

// Reads the header alone. The size is the stored one, before any EXIF turn; an invalid QSize means
// the header could not be read.
QSize webpSize(const QByteArray& bytes) {
    int width = 0, height = 0;
    if (!WebPGetInfo(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()), &width,
                     &height))
        return QSize();
    return QSize(width, height);
}

} // namespace PictureCodecs

const CodecFunctions* PICTURE_CODEC_MODULE_ENTRY() {
    // Static, so the returned pointer stays good after the call. The order must match the fields
    // of CodecFunctions.
    static const CodecFunctions functions{&PictureCodecs::decodeWebp, &PictureCodecs::webpSize,
                                          &PictureCodecs::webpAnimation, &PictureCodecs::webpIsAnimated};
    return &functions;
}
