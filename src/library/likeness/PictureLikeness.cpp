#include "library/likeness/PictureLikeness.h"

#include <QCryptographicHash>
#include <QtEndian>

#include <bit>
#include <cstdlib>

namespace PictureLikeness {

namespace {

QByteArray pixelHash(const QImage& picture) {
    const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const quint32 size[2] = {qToBigEndian(quint32(rgba.width())), qToBigEndian(quint32(rgba.height()))};
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(size), sizeof size));
    // Row by row: the padding at the end of a row is no pixel.
    for (int y = 0; y < rgba.height(); ++y)
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(rgba.constScanLine(y)), qsizetype(rgba.width()) * 4));
    return hash.result();
}

// Shrunk by averaging every pixel (a transparent one counts as white, as it is shown on white).
QImage shrunk(const QImage& picture, QSize size) {
    QImage opaque = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < opaque.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(opaque.scanLine(y));
        for (int x = 0; x < opaque.width(); ++x) {
            const int clear = 255 - qAlpha(line[x]);
            line[x] = qRgb(qRed(line[x]) + clear, qGreen(line[x]) + clear, qBlue(line[x]) + clear);
        }
    }
    return opaque.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

quint64 differenceHash(const QImage& picture) {
    const QImage small = shrunk(picture, QSize(9, 8));
    quint64 bits = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            bits = (bits << 1) | (qGray(small.pixel(x, y)) < qGray(small.pixel(x + 1, y)) ? 1 : 0);
    return bits;
}

QRgb toneOf(const QImage& picture) {
    const QRgb mean = shrunk(picture, QSize(1, 1)).pixel(0, 0);
    return qRgb(qRed(mean) & 0xe0, qGreen(mean) & 0xe0, qBlue(mean) & 0xe0);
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
    return {pixelHash(picture), differenceHash(picture), toneOf(picture)};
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
