#include "PictureEncoding.h"

#include <QColorSpace>
#include <QFile>
#include <QTemporaryDir>

#include <tiffio.h>

#include <memory>

namespace {

struct TiffDeleter {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

bool writePage(TIFF* tiff, const QImage& rgb, bool alpha, int orientation) {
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
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, uint32_t(16));
    if (rgb.colorSpace().isValid() && rgb.colorSpace() != QColorSpace::SRgb) {
        const QByteArray profile = rgb.colorSpace().iccProfile();
        TIFFSetField(tiff, TIFFTAG_ICCPROFILE, uint32_t(profile.size()), profile.constData());
    }
    for (int y = 0; y < rgb.height(); ++y)
        if (TIFFWriteScanline(tiff, const_cast<uchar*>(rgb.constScanLine(y)), uint32_t(y), 0) < 0)
            return false;
    return TIFFWriteDirectory(tiff) != 0;
}

} // namespace

QByteArray tiffPicture(const QImage& image, int orientation, int pages) {
    const bool alpha = image.hasAlphaChannel();
    QImage rgb = image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("picture.tif"));
    {
        const std::unique_ptr<TIFF, TiffDeleter> tiff(TIFFOpen(QFile::encodeName(path).constData(), "w"));
        if (!tiff)
            return {};
        for (int page = 0; page < pages; ++page) {
            if (!writePage(tiff.get(), rgb, alpha, orientation))
                return {};
            rgb.invertPixels();
        }
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
