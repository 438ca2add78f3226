#pragma once

#include <QByteArray>
#include <QImage>

// `image` in a type Qt writes itself ("PNG", "JPG", "BMP", "GIF"), at `quality` (-1: Qt's own).
QByteArray qtEncoded(const QImage& image, const char* format, int quality = -1);

// Picture files of the types Qt here cannot write, made by each type's own library, for the
// tests and the fuzz seeds. A colour space other than sRGB set on `image` goes in as an ICC
// profile. Each gives empty bytes when its library fails.

// A lossless WebP of `image`.
QByteArray losslessWebp(const QImage& image);
// A lossless animated WebP of `frames` (all of one size), each shown for `milliseconds`, played
// `loops` times (0 for ever).
QByteArray animatedWebp(const QList<QImage>& frames, int milliseconds, int loops = 0);

// A HEIF file of `image`, lossy at a high quality: HEVC coded (HEIC) or AV1 coded (AVIF). Stored
// as it is, with a rotation/mirror property (irot/imir) that turns it as an Exif `orientation` (1-8)
// would; `thumbnail`, when given, is stored at its own size as the file's small copy of the picture.
enum class HeifCoding { Hevc, Av1 };
QByteArray heifPicture(const QImage& image, HeifCoding coding, int orientation = 1, const QImage& thumbnail = {});

// An LZW-compressed 8-bit RGB (RGBA when `image` has alpha, unassociated) TIFF of `image`, stored
// as it is with the Orientation tag `orientation`; `pages` copies of it make a multi-page file,
// each later page inverted; stored in strips of 16 rows, or in square tiles of `tileSide` pixels
// (a multiple of 16) when that is given.
QByteArray tiffPicture(const QImage& image, int orientation = 1, int pages = 1, int tileSide = 0);

// A lossless JPEG XL of `image`, stored as it is with the orientation field `orientation`.
QByteArray jxlPicture(const QImage& image, int orientation = 1);

// `jpeg` with an Exif block (APP1, little-endian TIFF) whose orientation tag holds `orientation`.
QByteArray jpegWithOrientation(const QByteArray& jpeg, quint16 orientation);

// A JPEG XL animation of `frames` frames of noise, all shown for 0 ms but the last: its first
// picture is all of them, folded into one, which takes libjxl far longer than one frame.
QByteArray jxlAnimationFoldedIntoItsFirstFrame(QSize size, int frames);

// Headers that claim another size than their pictures have, for the memory budget's tests.
// A PNG whose header (IHDR, with its CRC made anew) claims width x height.
QByteArray pngClaiming(QByteArray bytes, quint32 width, quint32 height);
// A baseline JPEG whose frame header (SOF0) claims width x height.
QByteArray jpegClaiming(QByteArray bytes, quint16 width, quint16 height);
// A WebP header (VP8X) that claims a canvas of width x height, and nothing after it.
QByteArray webpHeaderClaiming(quint32 width, quint32 height);
// A HEIF file whose image size properties (ispe) claim width x height.
QByteArray heifClaiming(QByteArray bytes, quint32 width, quint32 height);
// A little-endian TIFF whose ImageWidth and ImageLength tags claim width x height.
QByteArray tiffClaiming(QByteArray bytes, quint32 width, quint32 height);
// A JPEG XL code stream of side x side pixels (side from 2^13 + 1 to 2^18) whose header ends after
// its size and default metadata: nothing of its picture follows.
QByteArray jxlHeaderClaiming(quint32 side);
