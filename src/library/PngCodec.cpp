#include "PictureCodecs.h"

#include <QtEndian>

#include <png.h>

namespace PictureCodecs {

namespace {
constexpr qint64 kDeflateMaxRatio = 1032;
}

QImage decodePng(const QByteArray& bytes) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.constData(), size_t(bytes.size())))
        return QImage();
    struct Release {
        png_image* png;
        ~Release() { png_image_free(png); }
    } release{&png};
    if (!fitsMemoryBudget(png.width, png.height))
        return QImage();
    // Deflate packs at most 1032 bytes into one, and every row holds at least its filter byte
    // and one bit a pixel: a file too small for that is a forgery.
    const qint64 leastRawBytes = qint64(png.height) * (1 + (qint64(png.width) + 7) / 8);
    if (qint64(bytes.size()) * kDeflateMaxRatio < leastRawBytes)
        return QImage();
    // The byte order of QImage::Format_ARGB32 in memory.
    png.format = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    QImage image(int(png.width), int(png.height), QImage::Format_ARGB32);
    if (image.isNull())
        return QImage();
    if (!png_image_finish_read(&png, nullptr, image.bits(), png_int_32(image.bytesPerLine()), nullptr))
        return QImage();
    return image;
}

} // namespace PictureCodecs
