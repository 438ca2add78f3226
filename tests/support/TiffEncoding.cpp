/*
 * Writes a picture as a TIFF with libtiff and returns the bytes of the file. tiffPicture converts
 * the pixels to 8-bit RGB or RGBA, opens a file in a temporary folder and has writePage add one
 * directory per page, in strips or, through writeTiles, in tiles. A libtiff failure on the way
 * gives an empty array.
 */
#include "PictureEncoding.h"

#include <QColorSpace>
#include <QFile>
#include <QTemporaryDir>

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

struct TiffDeleter {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

// Tiles have one full size in a TIFF, so those at the right and bottom edges are filled up with
// zeros. A picture 100 pixels wide with side 64 gets tiles at 0 and 64, the second with 36 pixels
// of picture in a row and 28 of padding.
bool writeTiles(TIFF* tiff, const QImage& rgb, int side) {
    TIFFSetField(tiff, TIFFTAG_TILEWIDTH, uint32_t(side));
    TIFFSetField(tiff, TIFFTAG_TILELENGTH, uint32_t(side));
    const int pixelBytes = rgb.depth() / 8;
    QByteArray tile(side * side * pixelBytes, '\0');
    for (int top = 0; top < rgb.height(); top += side)
        for (int left = 0; left < rgb.width(); left += side) {
            tile.fill('\0');
            for (int y = top; y < std::min(top + side, rgb.height()); ++y) {
                const int width = std::min(side, rgb.width() - left);
                std::memcpy(tile.data() + (y - top) * side * pixelBytes, rgb.constScanLine(y) + left * pixelBytes,
                            size_t(width * pixelBytes));
            }
            if (TIFFWriteTile(tiff, tile.data(), uint32_t(left), uint32_t(top), 0, 0) < 0)
                return false;
        }
    return true;
}

bool writePage(TIFF* tiff, const QImage& rgb, bool alpha, int orientation, int tileSide) {
    const uint16_t unassociated[] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(rgb.width()));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(rgb.height()));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(alpha ? 4 : 3));
    if (alpha)
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, uint16_t(1), unassociated);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_LZW));
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, uint16_t(orientation));
    // A tile side of 0 asks for strips, here of 16 rows; the scanline loop below fills them.
    if (tileSide == 0)
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, uint32_t(16));
    // A picture in sRGB or without a colour space gets no profile, others carry their own.
    if (rgb.colorSpace().isValid() && rgb.colorSpace() != QColorSpace::SRgb) {
        const QByteArray profile = rgb.colorSpace().iccProfile();
        TIFFSetField(tiff, TIFFTAG_ICCPROFILE, uint32_t(profile.size()), profile.constData());
    }
    if (tileSide > 0)
        return writeTiles(tiff, rgb, tileSide) && TIFFWriteDirectory(tiff) != 0;
    for (int y = 0; y < rgb.height(); ++y)
        if (TIFFWriteScanline(tiff, const_cast<uchar*>(rgb.constScanLine(y)), uint32_t(y), 0) < 0)
            return false;
    return TIFFWriteDirectory(tiff) != 0;
}

} // namespace

QByteArray tiffPicture(const QImage& image, int orientation, int pages, int tileSide) {
    const bool alpha = image.hasAlphaChannel();
    QImage rgb = image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("picture.tif"));
    {
        // The handle lives in this block alone: closing it writes out what libtiff still holds,
        // which must happen before the file is read below.
        const std::unique_ptr<TIFF, TiffDeleter> tiff(TIFFOpen(QFile::encodeName(path).constData(), "w"));
        if (!tiff)
            return {};
        for (int page = 0; page < pages; ++page) {
            if (!writePage(tiff.get(), rgb, alpha, orientation, tileSide))
                return {};
            // Makes neighbouring pages differ: page 0 is the picture as given, page 1 its
            // negative, page 2 the picture again.
            rgb.invertPixels();
        }
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
