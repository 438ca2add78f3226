#pragma once

#include "library/pictures/PictureDecoder.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <memory>

class PictureAnimation;

// The decoders behind PictureDecoder, each returning a null image on any failure.
namespace PictureCodecs {

using PictureDecoder::fitsMemoryBudget;

// Whether the decode under way on this thread has spent its time or is no longer wanted: a decoder
// that can stop where it is then gives no picture.
bool budgetSpent();
// How often a decoder that reads row by row asks.
inline constexpr unsigned kRowsBetweenBudgetChecks = 32;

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
// The frames of an animated WebP (more than one frame), through libwebp's animation decoder; null
// for a still picture or one that does not parse.
std::unique_ptr<PictureAnimation> webpAnimation(const QByteArray& bytes);
// Whether a WebP has more than one frame.
bool webpIsAnimated(const QByteArray& bytes);
// Decodes the primary picture of a HEIF file (HEIC or AVIF) with libheif, upright after the
// file's rotation, mirroring and crop; libheif decodes at full size only, and the picture is
// shrunk to fit `target` (when valid) before libheif's full-size one goes.
QImage decodeHeif(const QByteArray& bytes, QSize target);
// Decodes the first picture (page) of a TIFF file with libtiff at full size, turned as its
// Orientation tag says.
QImage decodeTiff(const QByteArray& bytes);
// Decodes the first frame of a JPEG XL file with libjxl at full size, turned as the file says.
QImage decodeJxl(const QByteArray& bytes);
// 8-bit paletted and 24-bit, RLE encoded.
QImage decodePcx(const QByteArray& bytes);

// The size a file's header claims, as shown; invalid when it does not parse.
QSize webpSize(const QByteArray& bytes);
QSize heifSize(const QByteArray& bytes);
QSize tiffSize(const QByteArray& bytes);
QSize jxlSize(const QByteArray& bytes);

} // namespace PictureCodecs
