#include "PictureCodecs.h"

#include <QColorSpace>
#include <QtEndian>

#include <cmath>

#include <csetjmp>
#include <cstring>

#include <png.h>

namespace PictureCodecs {

namespace {

constexpr qint64 kDeflateMaxRatio = 1032;
constexpr double kSrgbGammaTolerance = 0.05;

struct Reader {
    const QByteArray* bytes;
    qsizetype at = 0;
};

[[noreturn]] void failDecoding(png_structp png, png_const_charp) {
    std::longjmp(png_jmpbuf(png), 1);
}

// Warnings (a damaged ancillary chunk, say) leave the picture as it is.
void ignoreWarning(png_structp, png_const_charp) {}

void readFromMemory(png_structp png, png_bytep out, size_t length) {
    auto* reader = static_cast<Reader*>(png_get_io_ptr(png));
    if (length > size_t(reader->bytes->size() - reader->at))
        png_error(png, "the file ends early");
    std::memcpy(out, reader->bytes->constData() + reader->at, length);
    reader->at += qsizetype(length);
}

// Everything between setjmp and the end is free of C++ objects with destructors: the error path
// leaves by longjmp. The picture and its profile are the caller's.
bool decodeInto(png_structp png, png_infop info, Reader* reader, QImage* image, QByteArray* profile,
                double* fileGamma) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, reader, readFromMemory);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    if (!fitsMemoryBudget(width, height))
        return false;
    // Deflate packs at most 1032 bytes into one, and every row holds at least its filter byte
    // and one bit a pixel: a file too small for that is a forgery.
    const qint64 leastRawBytes = qint64(height) * (1 + (qint64(width) + 7) / 8);
    if (qint64(reader->bytes->size()) * kDeflateMaxRatio < leastRawBytes)
        return false;

    // To 8-bit BGRA (the memory order of QImage::Format_ARGB32 on a little-endian machine).
    const int colourType = png_get_color_type(png, info);
    png_set_expand(png);
    // 16-bit samples are sRGB-encoded unless a chunk says otherwise: their high byte, rounded.
    png_set_scale_16(png);
    if (!(colourType & PNG_COLOR_MASK_COLOR))
        png_set_gray_to_rgb(png);
    if (!(colourType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    if (Q_BYTE_ORDER == Q_LITTLE_ENDIAN)
        png_set_bgr(png);
    else
        png_set_swap_alpha(png);
    // An ICC profile says what the numbers mean; without one, a gAMA chunk does, unless an sRGB
    // chunk says they are sRGB already. The numbers stay as stored: the picture is marked, and
    // converted to sRGB once it is shrunk, as any picture with a profile.
    png_charp name = nullptr;
    int compression = 0;
    png_bytep iccData = nullptr;
    png_uint_32 iccLength = 0;
    if (png_get_iCCP(png, info, &name, &compression, &iccData, &iccLength) && iccLength > 0)
        *profile = QByteArray(reinterpret_cast<const char*>(iccData), qsizetype(iccLength));
    else if (!png_get_valid(png, info, PNG_INFO_sRGB))
        png_get_gAMA(png, info, fileGamma);
    // Each pass of an interlaced file fills in more of every row.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);

    *image = QImage(int(width), int(height), QImage::Format_ARGB32);
    if (image->isNull() || png_get_rowbytes(png, info) != size_t(width) * 4)
        return false;
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(png, image->scanLine(int(y)), nullptr);
    png_read_end(png, nullptr);
    return true;
}

} // namespace

QImage decodePng(const QByteArray& bytes) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, failDecoding, ignoreWarning);
    if (!png)
        return QImage();
    png_infop info = png_create_info_struct(png);
    struct Release {
        png_structp* png;
        png_infop* info;
        ~Release() { png_destroy_read_struct(png, info, nullptr); }
    } release{&png, &info};
    if (!info)
        return QImage();
    Reader reader{&bytes};
    QImage image;
    QByteArray profile;
    double fileGamma = 0;
    if (!decodeInto(png, info, &reader, &image, &profile, &fileGamma))
        return QImage();
    setColourProfile(image, profile);
    // A gamma within a few percent of sRGB's is sRGB, as libpng and every viewer take it.
    if (profile.isEmpty() && fileGamma > 0 && std::abs(fileGamma * 2.2 - 1) > kSrgbGammaTolerance)
        image.setColorSpace(QColorSpace(QColorSpace::Primaries::SRgb, QColorSpace::TransferFunction::Gamma,
                                        float(1 / fileGamma)));
    return image;
}

} // namespace PictureCodecs
