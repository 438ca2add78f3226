#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

// The decoders behind PictureDecoder, each returning a null image on any failure.
namespace PictureCodecs {

// Whether a picture of this size, at 4 bytes a pixel, fits the memory budget of one decode.
bool fitsMemoryBudget(qint64 width, qint64 height);

// Marks the picture's numbers as meant in the colour space of an embedded ICC profile; a profile
// that does not parse (or none) leaves them as sRGB. PictureDecoder converts to sRGB for display.
void setColourProfile(QImage& image, const QByteArray& iccProfile);

// Decodes with libjpeg, using its DCT scaling so that the result is the smallest size it offers
// that still covers `target` (the full size when `target` is invalid), turned as its Exif
// orientation says.
QImage decodeJpeg(const QByteArray& bytes, QSize target);
// Decodes with libpng; a picture larger than `target` each way is reduced while its rows are
// read, by the largest whole factor that still covers `target` (interlaced files at full size).
QImage decodePng(const QByteArray& bytes, QSize target);
// Decodes with libwebp, scaled to fit `target` as it decodes (the full size when `target` is
// invalid), turned as its Exif orientation says; an animation gives its first frame.
QImage decodeWebp(const QByteArray& bytes, QSize target);
// 8-bit paletted and 24-bit, RLE encoded.
QImage decodePcx(const QByteArray& bytes);

} // namespace PictureCodecs
