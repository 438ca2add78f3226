#include "library/likeness/PictureLikeness.h"

#include <QCryptographicHash>
#include <QtEndian>

#include <bit>
#include <cstdlib>

namespace PictureLikeness {

namespace {

// The pixels as 32-bit words 0xAARRGGBB (an opaque picture's alpha 0xff, as Qt keeps RGB32), the
// padding at the end of each row left out. BLAKE2b, for it is several times as fast as SHA-256
// here: a photograph of 12 megapixels takes a tenth of a second.
QByteArray pixelHash(const QImage& picture) {
    const QImage words = picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
                             ? picture
                             : picture.convertToFormat(QImage::Format_ARGB32);
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    const quint32 size[2] = {qToBigEndian(quint32(words.width())), qToBigEndian(quint32(words.height()))};
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(size), sizeof size));
    for (int y = 0; y < words.height(); ++y)
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(words.constScanLine(y)), qsizetype(words.width()) * 4));
    return hash.result();
}

// Shrunk to 9 x 8 by averaging every pixel (a transparent one counts as white, as it is shown on
// white).
QImage shrunk(const QImage& picture) {
    QImage small = picture.scaled(9, 8, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < small.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(small.scanLine(y));
        for (int x = 0; x < small.width(); ++x) {
            const int clear = 255 - qAlpha(line[x]);
            line[x] = qRgb(qRed(line[x]) + clear, qGreen(line[x]) + clear, qBlue(line[x]) + clear);
        }
    }
    return small;
}

quint64 differenceHash(const QImage& small) {
    quint64 bits = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            bits = (bits << 1) | (qGray(small.pixel(x, y)) < qGray(small.pixel(x + 1, y)) ? 1 : 0);
    return bits;
}

QRgb toneOf(const QImage& small) {
    int red = 0, green = 0, blue = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 9; ++x) {
            red += qRed(small.pixel(x, y));
            green += qGreen(small.pixel(x, y));
            blue += qBlue(small.pixel(x, y));
        }
    constexpr int kCells = 9 * 8;
    return qRgb((red / kCells) & 0xe0, (green / kCells) & 0xe0, (blue / kCells) & 0xe0);
}

// Tones a step apart are one tone that lies near a step's edge.
bool sameTone(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= 0x20 && std::abs(qGreen(a) - qGreen(b)) <= 0x20 &&
           std::abs(qBlue(a) - qBlue(b)) <= 0x20;
}

} // namespace

Fingerprint fingerprintOf(const QImage& picture) {
    if (picture.isNull())
        return {};
    const QImage small = shrunk(picture);
    return {pixelHash(picture), differenceHash(small), toneOf(small)};
}

namespace {
constexpr qsizetype kPixelHashBytes = 32;
constexpr qsizetype kKeptBytes = kPixelHashBytes + 8 + 4;
} // namespace

QByteArray toBytes(const Fingerprint& fingerprint) {
    if (fingerprint.isNull())
        return {};
    QByteArray bytes = fingerprint.pixels;
    bytes.resize(kKeptBytes);
    qToBigEndian(fingerprint.looks, bytes.data() + kPixelHashBytes);
    qToBigEndian(quint32(fingerprint.tone), bytes.data() + kPixelHashBytes + 8);
    return bytes;
}

Fingerprint fromBytes(const QByteArray& bytes) {
    if (bytes.size() != kKeptBytes)
        return {};
    return {bytes.first(kPixelHashBytes), qFromBigEndian<quint64>(bytes.constData() + kPixelHashBytes),
            QRgb(qFromBigEndian<quint32>(bytes.constData() + kPixelHashBytes + 8))};
}

Kinship kinship(const Fingerprint& a, const Fingerprint& b) {
    if (a.isNull() || b.isNull())
        return Kinship::Different;
    if (a.pixels == b.pixels)
        return Kinship::Same;
    if (std::popcount(a.looks ^ b.looks) <= kAlikeBits && sameTone(a.tone, b.tone))
        return Kinship::Alike;
    return Kinship::Different;
}

} // namespace PictureLikeness
