#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

class DecodeBudget;

// Picture bytes to a picture. The format is told by the first bytes, whatever the file's name:
// JPEG, PNG, WebP, HEIF (HEIC and AVIF), TIFF, JPEG XL, BMP, GIF, ICO, CUR or PCX. Empty bytes, an
// unknown format, a damaged file, one that claims more pixels than the memory budget holds or more
// than its bytes can encode give no picture, never a crash.
namespace PictureDecoder {

enum class Format { Unknown, Jpeg, Png, Webp, Heif, Tiff, Jxl, Bmp, Gif, Ico, Cur, Pcx };

// The memory one decode may take, whatever the file claims: checked before anything large is
// allocated, and given to libjpeg as its limit.
inline constexpr qint64 kMemoryBudget = qint64(96) << 20;

// Whether a picture of this size, at 4 bytes a pixel, fits the memory budget of one decode.
bool fitsMemoryBudget(qint64 width, qint64 height);

struct Picture {
    QImage image;         // shrunk to fit the box it was decoded for
    QByteArray animation; // the bytes of an animated GIF or WebP, to be played; empty otherwise
    bool isNull() const { return image.isNull(); }
};

Format detectFormat(const QByteArray& bytes);

// The width and height a BMP's header claims (from its first 26 bytes), whatever its pixels hold;
// an invalid size for anything else.
QSize bmpClaimedSize(const QByteArray& bytes);

// The width and height, as shown, that the header of a WebP, HEIF, TIFF or JPEG XL file claims
// (a WebP's or JPEG XL's first few hundred bytes are enough; HEIF and TIFF may keep theirs
// anywhere in the file); an invalid size for anything else.
QSize claimedSize(const QByteArray& bytes);

// Centre-and-shrink-to-fit: the size at which a picture of `picture` size is shown in `box`,
// scaled by min(box width / width, box height / height) when larger, never enlarged.
QSize fitInside(QSize picture, QSize box);

// Decodes `bytes`, shrinking the picture to fit `box` (an invalid box keeps the full size), within
// the time of a DecodeBudget of its own.
Picture decode(const QByteArray& bytes, QSize box = QSize());
// The same within `budget`, which another thread may cancel. A decode that ends with its budget
// spent gives no picture; one that ran out of time is remembered, and the same bytes give no
// picture at once from then on.
Picture decode(const QByteArray& bytes, QSize box, const DecodeBudget& budget);

} // namespace PictureDecoder
