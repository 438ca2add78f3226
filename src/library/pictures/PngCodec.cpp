#include "library/pictures/PictureCodecs.h"

#include <QColorSpace>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <vector>

#include <csetjmp>
#include <cstring>

#include <png.h>

namespace PictureCodecs {

namespace {

constexpr qint64 kDeflateMaxRatio = 1032;
constexpr double kSrgbGammaTolerance = 0.05;
// The sums of a block stay within 32 bits: 255 x 4096 x 4096 < 2^32.
constexpr qint64 kLargestReduction = 4096;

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

// What the header told, once libpng is set to give 8-bit BGRA rows.
struct Header {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int passes = 1;
    bool opaque = true;
};

// Rows added up into a picture k times smaller each way, block by block: an average of every k x k
// pixels (fewer at the right and bottom edges), weighted by their opacity. All the memory is the
// caller's, so that libpng's error path (a longjmp) leaves nothing behind.
struct Reduction {
    int factor = 1;
    uchar* row = nullptr;    // one row as read
    quint32* sums = nullptr; // four sums for each pixel of the output row
    QImage* out = nullptr;   // ARGB32 when opaque, else ARGB32_Premultiplied
};

// Adds `count` pixels into one output pixel's four sums. The sums are added up locally: written
// through a pointer, they might alias the row for all the compiler knows.
template <bool opaque> inline const uchar* addPixels(const uchar* pixel, int count, quint32* sum) {
    quint32 b = 0, g = 0, r = 0, a = 0;
    for (int i = 0; i < count; ++i, pixel += 4) {
        if constexpr (opaque) {
            b += pixel[0], g += pixel[1], r += pixel[2], a += pixel[3];
        } else {
            // Premultiplied, so that a transparent pixel's colour counts for nothing.
            const quint32 alpha = pixel[3];
            b += (pixel[0] * alpha + 127) / 255;
            g += (pixel[1] * alpha + 127) / 255;
            r += (pixel[2] * alpha + 127) / 255;
            a += alpha;
        }
    }
    sum[0] += b, sum[1] += g, sum[2] += r, sum[3] += a;
    return pixel;
}

template <bool opaque> void addPixelsOfRow(const Header& header, const Reduction& reduction) {
    const int k = reduction.factor;
    const int wholeBlocks = int(header.width / png_uint_32(k)), rest = int(header.width % png_uint_32(k));
    const uchar* pixel = reduction.row;
    quint32* sum = reduction.sums;
    for (int ox = 0; ox < wholeBlocks; ++ox, sum += 4)
        pixel = addPixels<opaque>(pixel, k, sum);
    // A last, narrower block only when the width leaves one: otherwise `sum` is past the end.
    if (rest > 0)
        addPixels<opaque>(pixel, rest, sum);
}

// Adds row `y` of the file into the sums; at the last row of a block, writes the block's output row.
void addRow(const Header& header, Reduction& reduction, png_uint_32 y) {
    const int k = reduction.factor;
    const int outWidth = reduction.out->width();
    if (header.opaque)
        addPixelsOfRow<true>(header, reduction);
    else
        addPixelsOfRow<false>(header, reduction);
    const bool blockEnds = (y + 1) % png_uint_32(k) == 0 || y + 1 == header.height;
    if (!blockEnds)
        return;
    const quint32 blockRows = y % png_uint_32(k) + 1;
    uchar* out = reduction.out->scanLine(int(y / png_uint_32(k)));
    quint32* sum = reduction.sums;
    for (int ox = 0; ox < outWidth; ++ox, sum += 4, out += 4) {
        const quint32 count = quint32(std::min<qint64>(k, qint64(header.width) - qint64(ox) * k)) * blockRows;
        for (int c = 0; c < 4; ++c) {
            out[c] = uchar((sum[c] + count / 2) / count);
            sum[c] = 0;
        }
    }
}

// Everything between a setjmp and its function's end is free of C++ objects with destructors: the
// error path leaves by longjmp. What is read is the caller's.
bool readHeader(png_structp png, png_infop info, Reader* reader, Header* header, QByteArray* profile,
                double* fileGamma) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, reader, readFromMemory);
    // Each chunk's CRC already tells a damaged file; zlib's own checksum over the pixels adds
    // nothing to it but time.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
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
    header->opaque = !(colourType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS);
    png_set_expand(png);
    // 16-bit samples are sRGB-encoded unless a chunk says otherwise: their high byte, rounded.
    png_set_scale_16(png);
    if (!(colourType & PNG_COLOR_MASK_COLOR))
        png_set_gray_to_rgb(png);
    if (header->opaque)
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
    header->passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(width) * 4)
        return false;
    header->width = width;
    header->height = height;
    return true;
}

bool readWhole(png_structp png, const Header& header, QImage* image) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    for (int pass = 0; pass < header.passes; ++pass)
        for (png_uint_32 y = 0; y < header.height; ++y) {
            if (y % kRowsBetweenBudgetChecks == 0 && budgetSpent())
                return false;
            png_read_row(png, image->scanLine(int(y)), nullptr);
        }
    png_read_end(png, nullptr);
    return true;
}

bool readReduced(png_structp png, const Header& header, Reduction* reduction) {
    if (setjmp(png_jmpbuf(png)))
        return false;
    for (png_uint_32 y = 0; y < header.height; ++y) {
        if (y % kRowsBetweenBudgetChecks == 0 && budgetSpent())
            return false;
        png_read_row(png, reduction->row, nullptr);
        addRow(header, *reduction, y);
    }
    png_read_end(png, nullptr);
    return true;
}

// The largest whole factor that still leaves the picture covering `target` each way.
int reductionFactor(const Header& header, QSize target) {
    if (!target.isValid() || target.isEmpty())
        return 1;
    const qint64 factor =
        std::min(qint64(header.width) / target.width(), qint64(header.height) / target.height());
    return int(std::clamp<qint64>(factor, 1, kLargestReduction));
}

} // namespace

QImage decodePng(const QByteArray& bytes, QSize target) {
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
    Header header;
    QByteArray profile;
    double fileGamma = 0;
    if (!readHeader(png, info, &reader, &header, &profile, &fileGamma))
        return QImage();
    const int factor = reductionFactor(header, target);
    // An interlaced file's rows are whole only after its last pass: it is read at full size first.
    QImage whole;
    if (factor == 1 || header.passes > 1) {
        whole = QImage(int(header.width), int(header.height), QImage::Format_ARGB32);
        if (whole.isNull() || !readWhole(png, header, &whole))
            return QImage();
    }
    QImage image = whole;
    if (factor > 1) {
        // Otherwise only one row of the file at a time: a large picture is never in memory at full size.
        const int outWidth = int((header.width + factor - 1) / factor);
        const int outHeight = int((header.height + factor - 1) / factor);
        image = QImage(outWidth, outHeight,
                       header.opaque ? QImage::Format_ARGB32 : QImage::Format_ARGB32_Premultiplied);
        if (image.isNull())
            return QImage();
        std::vector<quint32> sums(size_t(outWidth) * 4);
        Reduction reduction{factor, nullptr, sums.data(), &image};
        if (whole.isNull()) {
            std::vector<uchar> row(size_t(header.width) * 4);
            reduction.row = row.data();
            if (!readReduced(png, header, &reduction))
                return QImage();
        } else {
            for (png_uint_32 y = 0; y < header.height; ++y) {
                reduction.row = whole.scanLine(int(y));
                addRow(header, reduction, y);
            }
        }
    }
    setColourProfile(image, profile);
    // A gamma within a few percent of sRGB's is sRGB, as libpng and every viewer take it.
    if (profile.isEmpty() && fileGamma > 0 && std::abs(fileGamma * 2.2 - 1) > kSrgbGammaTolerance)
        image.setColorSpace(QColorSpace(QColorSpace::Primaries::SRgb, QColorSpace::TransferFunction::Gamma,
                                        float(1 / fileGamma)));
    return image;
}

} // namespace PictureCodecs
