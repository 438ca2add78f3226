/*
 * Decodes PCX pictures, 8-bit paletted or three-plane 24-bit, into a 32-bit image. The header, the
 * end of the run data and the least length that could fill the picture are checked before pixel
 * memory is taken. Each scan line is then unpacked whole into a buffer and turned into pixels;
 * data that runs out gives a null image, not a partial one.
 */
#include "library/pictures/PictureCodecs.h"

#include <QtEndian>

namespace PictureCodecs {

namespace {

constexpr int kHeaderSize = 128;
constexpr int kPaletteSize = 769; // the marker byte 12, then 256 RGB entries
constexpr int kLongestRun = 63;

quint16 word(const uchar* header, int offset) {
    return qFromLittleEndian<quint16>(header + offset);
}

} // namespace

QImage decodePcx(const QByteArray& bytes) {
    if (bytes.size() < kHeaderSize)
        return QImage();
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const int bitsPerPixel = data[3], planes = data[65];
    // Both corners belong to the picture: columns 0 to 639 make a width of 640.
    const int width = word(data, 8) - word(data, 4) + 1;
    const int height = word(data, 10) - word(data, 6) + 1;
    const int bytesPerLine = word(data, 66);
    const bool paletted = bitsPerPixel == 8 && planes == 1;
    const bool trueColour = bitsPerPixel == 8 && planes == 3;
    if (data[0] != 0x0A || data[2] != 1 || (!paletted && !trueColour) || width <= 0 || height <= 0 ||
        bytesPerLine < width || !fitsMemoryBudget(width, height))
        return QImage();

    // For a paletted picture this is the offset of the marker byte, so runs stop there and the
    // colours start one byte later.
    const qsizetype end = paletted ? bytes.size() - kPaletteSize : bytes.size();
    if (end < kHeaderSize || (paletted && data[end] != 12))
        return QImage();
    // Two bytes give a run of at most 63: fewer bytes than that cannot fill the picture.
    if (qint64(end - kHeaderSize) * kLongestRun / 2 < qint64(height) * planes * bytesPerLine)
        return QImage();

    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return QImage();
    QByteArray line(qsizetype(bytesPerLine) * planes, 0);
    qsizetype at = kHeaderSize;
    for (int y = 0; y < height; ++y) {
        // One scan line holds every plane, run-length encoded; a run may not cross into the palette.
        qsizetype filled = 0;
        while (filled < line.size()) {
            if (at >= end)
                return QImage();
            uchar value = data[at++];
            qsizetype run = 1;
            // Two top bits set make this a count for the byte after it: 0xC5 0x20 gives five bytes
            // of 0x20.
            if ((value & 0xC0) == 0xC0) {
                run = value & 0x3F;
                if (at >= end)
                    return QImage();
                value = data[at++];
            }
            // What is left of a run at the line's end is dropped, not carried into the next line.
            for (; run > 0 && filled < line.size(); --run)
                line[filled++] = char(value);
        }
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        const auto* in = reinterpret_cast<const uchar*>(line.constData());
        for (int x = 0; x < width; ++x) {
            if (paletted) {
                const uchar* rgb = data + end + 1 + in[x] * 3;
                out[x] = qRgb(rgb[0], rgb[1], rgb[2]);
            } else {
                out[x] = qRgb(in[x], in[bytesPerLine + x], in[2 * bytesPerLine + x]);
            }
        }
    }
    return image;
}

} // namespace PictureCodecs
