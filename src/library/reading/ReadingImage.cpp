#include "library/reading/ReadingImage.h"

#include <algorithm>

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
// Share of the picture's pixels (per mille) that are white, for it to be read for white letters.
constexpr int kFewestWhitePerMille = 2;
constexpr int kMostWhitePerMille = 300;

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
    const qint64 perMille = white * 1000 / (qint64(colour.width()) * colour.height());
    if (perMille < kFewestWhitePerMille || perMille > kMostWhitePerMille)
        return std::nullopt;
    return letters;
}

} // namespace ReadingImage
