/*
 * Encodes pictures as WebP with libwebp: one still picture in a single call, or a list of frames
 * through the animation encoder. Both go through 32-bit ARGB, whose bytes lie in memory as blue,
 * green, red, alpha on a little-endian machine, the order the BGRA calls read.
 */
#include "PictureEncoding.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <memory>

QByteArray losslessWebp(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    uint8_t* out = nullptr;
    const size_t size =
        WebPEncodeLosslessBGRA(argb.constBits(), argb.width(), argb.height(), int(argb.bytesPerLine()), &out);
    const QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(size));
    // The buffer belongs to libwebp and is copied above first; after a failed encode it is null
    // with size 0, which gives an empty array.
    WebPFree(out);
    return bytes;
}

QByteArray animatedWebp(const QList<QImage>& frames, int milliseconds, int loops) {
    if (frames.isEmpty())
        return {};
    // The first frame sets the size of the canvas for the whole animation.
    const QSize size = frames.first().size();
    WebPAnimEncoderOptions options;
    WebPConfig config;
    if (!WebPAnimEncoderOptionsInit(&options) || !WebPConfigInit(&config))
        return {};
    options.anim_params.loop_count = loops;
    config.lossless = 1;
    const std::unique_ptr<WebPAnimEncoder, void (*)(WebPAnimEncoder*)> encoder(
        WebPAnimEncoderNew(size.width(), size.height(), &options), WebPAnimEncoderDelete);
    if (!encoder)
        return {};
    int at = 0;
    for (const QImage& frame : frames) {
        const QImage argb = frame.convertToFormat(QImage::Format_ARGB32);
        WebPPicture picture;
        if (!WebPPictureInit(&picture))
            return {};
        picture.use_argb = 1;
        picture.width = argb.width();
        picture.height = argb.height();
        const bool imported = WebPPictureImportBGRA(&picture, argb.constBits(), int(argb.bytesPerLine()));
        const bool added = imported && WebPAnimEncoderAdd(encoder.get(), &picture, at, &config);
        WebPPictureFree(&picture);
        if (!added)
            return {};
        at += milliseconds;
    }
    WebPData data;
    WebPDataInit(&data);
    // The null frame ends the animation and gives the last picture its length: three frames of 100
    // ms start at 0, 100 and 200, and the end is added at 300.
    if (!WebPAnimEncoderAdd(encoder.get(), nullptr, at, nullptr) ||
        !WebPAnimEncoderAssemble(encoder.get(), &data))
        return {};
    const QByteArray bytes(reinterpret_cast<const char*>(data.bytes), qsizetype(data.size));
    WebPDataClear(&data);
    return bytes;
}
