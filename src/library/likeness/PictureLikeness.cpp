#include "library/likeness/PictureLikeness.h"

#include <QCryptographicHash>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <climits>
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

// The side of a first shrink that the 9 x 8 and the 16 x 16 shrink divide evenly: each of their
// cells is the average of the same whole pixels as if the picture were shrunk to it at once.
constexpr int kFirstShrink = 144;
constexpr int kGreySide = 16;

// Shrunk to `size` by averaging every pixel (a transparent one counts as white, as it is shown on
// white).
QImage shrunk(const QImage& premultiplied, QSize size) {
    QImage small = premultiplied.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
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

QByteArray greyOf(const QImage& small) {
    QByteArray grey;
    grey.reserve(qsizetype(small.width()) * small.height());
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x)
            grey.append(char(qGray(small.pixel(x, y))));
    return grey;
}

bool sameGrey(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size())
        return false;
    int off = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        off += std::abs(int(uchar(a[i])) - int(uchar(b[i]))) > kAlikeGreyStep;
    return off <= kAlikeCellsOff;
}

QRgb toneOf(const QImage& small) {
    int red = 0, green = 0, blue = 0;
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x) {
            red += qRed(small.pixel(x, y));
            green += qGreen(small.pixel(x, y));
            blue += qBlue(small.pixel(x, y));
        }
    const int cells = small.width() * small.height();
    return qRgb((red / cells) & 0xe0, (green / cells) & 0xe0, (blue / cells) & 0xe0);
}

// A copy shrunk or cut by a pixel keeps its shape: its height, at the other's width, is the
// other's within a pixel and a fiftieth.
bool sameShape(QSize a, QSize b) {
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QSize& smaller = qint64(a.width()) * a.height() <= qint64(b.width()) * b.height() ? a : b;
    const QSize& larger = &smaller == &a ? b : a;
    const double heightAtSmallerWidth = double(larger.height()) * smaller.width() / larger.width();
    return std::abs(heightAtSmallerWidth - smaller.height()) <= 1 + smaller.height() / 50.0;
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
    const QImage first =
        picture.scaled(kFirstShrink, kFirstShrink, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage small = shrunk(first, QSize(9, 8));
    return {pixelHash(picture), differenceHash(small), toneOf(small),
            greyOf(shrunk(first, QSize(kGreySide, kGreySide))), picture.size()};
}

namespace {
// The pixels' hash, the difference hash, the tone, the grey cells and the width and height;
// numbers big-endian.
constexpr qsizetype kPixelHashBytes = 32;
constexpr qsizetype kLooksAt = kPixelHashBytes;
constexpr qsizetype kToneAt = kLooksAt + 8;
constexpr qsizetype kGreyAt = kToneAt + 4;
constexpr qsizetype kGreyBytes = kGreySide * kGreySide;
constexpr qsizetype kWidthAt = kGreyAt + kGreyBytes;
constexpr qsizetype kHeightAt = kWidthAt + 4;
constexpr qsizetype kKeptBytes = kHeightAt + 4;
} // namespace

QByteArray toBytes(const Fingerprint& fingerprint) {
    if (fingerprint.isNull())
        return {};
    QByteArray bytes = fingerprint.pixels;
    bytes.resize(kGreyAt);
    qToBigEndian(fingerprint.looks, bytes.data() + kLooksAt);
    qToBigEndian(quint32(fingerprint.tone), bytes.data() + kToneAt);
    bytes.append(fingerprint.grey);
    bytes.resize(kKeptBytes);
    qToBigEndian(quint32(fingerprint.size.width()), bytes.data() + kWidthAt);
    qToBigEndian(quint32(fingerprint.size.height()), bytes.data() + kHeightAt);
    return bytes;
}

Fingerprint fromBytes(const QByteArray& bytes) {
    if (bytes.size() != kKeptBytes)
        return {};
    const char* at = bytes.constData();
    const auto word = [at](qsizetype offset) { return qFromBigEndian<quint32>(at + offset); };
    return {bytes.first(kPixelHashBytes), qFromBigEndian<quint64>(at + kLooksAt), QRgb(word(kToneAt)),
            bytes.sliced(kGreyAt, kGreyBytes),
            QSize(int(std::min<quint32>(word(kWidthAt), INT_MAX)),
                  int(std::min<quint32>(word(kHeightAt), INT_MAX)))};
}

Kinship kinship(const Fingerprint& a, const Fingerprint& b) {
    if (a.isNull() || b.isNull())
        return Kinship::Different;
    if (a.pixels == b.pixels)
        return Kinship::Same;
    if (sameShape(a.size, b.size) && sameTone(a.tone, b.tone) &&
        std::popcount(a.looks ^ b.looks) <= kAlikeBits && sameGrey(a.grey, b.grey))
        return Kinship::Alike;
    return Kinship::Different;
}

} // namespace PictureLikeness
