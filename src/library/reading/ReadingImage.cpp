#include "library/reading/ReadingImage.h"

#include <algorithm>
#include <array>

namespace ReadingImage {

namespace {

QImage atReadingSize(const QImage& picture) {
    const int longest = std::max(picture.width(), picture.height());
    if (longest > kLongestSide)
        return picture.scaled(QSize(kLongestSide, kLongestSide), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (longest < kEnlargedBelow) {
        const int times = std::min(4, (kEnlargedBelow + longest - 1) / longest);
        return picture.scaled(picture.size() * times, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return picture;
}

// White enough, and grey enough, to be a white letter rather than sky or a light colour.
constexpr int kWhiteAtLeast = 215;
// Share of the picture's pixels (per ten thousand) that are white, for it to be read for white
// letters: a caption of a few characters 40 pixels high on a 1080p photo has about 5 of them.
constexpr int kFewestWhitePerMyriad = 2;
constexpr int kMostWhitePerMyriad = 3000;

// A plain ground: this share of the pixels within this many levels of its most common grey.
constexpr int kPlainPercent = 60;
constexpr int kEvenWithin = 12;

} // namespace

QImage grey(const QImage& picture) {
    if (picture.isNull())
        return {};
    return atReadingSize(picture).convertToFormat(QImage::Format_Grayscale8);
}

std::optional<QImage> whiteLetters(const QImage& picture) {
    if (picture.isNull())
        return std::nullopt;
    const QImage colour = atReadingSize(picture).convertToFormat(QImage::Format_RGB32);
    QImage letters(colour.size(), QImage::Format_Grayscale8);
    qint64 white = 0;
    for (int y = 0; y < colour.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(colour.constScanLine(y));
        uchar* to = letters.scanLine(y);
        for (int x = 0; x < colour.width(); ++x) {
            const bool isWhite = std::min({qRed(from[x]), qGreen(from[x]), qBlue(from[x])}) >= kWhiteAtLeast;
            to[x] = isWhite ? 0 : 255;
            white += isWhite;
        }
    }
    const qint64 perMyriad = white * 10000 / (qint64(colour.width()) * colour.height());
    if (perMyriad < kFewestWhitePerMyriad || perMyriad > kMostWhitePerMyriad)
        return std::nullopt;
    return letters;
}

bool isPlainGround(const QImage& grey) {
    std::array<qint64, 256> counts{};
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            ++counts[row[x]];
    }
    const int mode = int(std::max_element(counts.begin(), counts.end()) - counts.begin());
    qint64 near = 0;
    for (int level = std::max(0, mode - kEvenWithin); level <= std::min(255, mode + kEvenWithin); ++level)
        near += counts[size_t(level)];
    return near * 100 >= qint64(grey.width()) * grey.height() * kPlainPercent;
}

} // namespace ReadingImage
