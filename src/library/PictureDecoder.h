#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

// Picture bytes to a picture. The format is told by the first bytes: JPEG, PNG, BMP, GIF, ICO,
// CUR or PCX. Empty bytes, an unknown format, a damaged file or one that claims a huge picture
// give no picture, never a crash.
namespace PictureDecoder {

enum class Format { Unknown, Jpeg, Png, Bmp, Gif, Ico, Cur, Pcx };

// The largest picture decoded, in pixels, checked before anything is allocated.
inline constexpr qint64 kMaxPixels = 120'000'000;

struct Picture {
    QImage image;         // shrunk to fit the box it was decoded for
    QByteArray animation; // the bytes of an animated GIF, to be played; empty otherwise
    bool isNull() const { return image.isNull(); }
};

Format detectFormat(const QByteArray& bytes);

// Centre-and-shrink-to-fit: the size at which a picture of `picture` size is shown in `box`,
// scaled by min(box width / width, box height / height) when larger, never enlarged.
QSize fitInside(QSize picture, QSize box);

// Decodes `bytes`, shrinking the picture to fit `box` (an invalid box keeps the full size).
Picture decode(const QByteArray& bytes, QSize box = QSize());

} // namespace PictureDecoder
