#pragma once

#include <QByteArray>
#include <QImage>

// The orientation a camera records in a JPEG's Exif block (APP1): how the stored picture has to be
// turned and mirrored to be seen upright.
namespace ExifOrientation {

// The orientation tag (1-8) of an Exif block (the APP1 data after its "Exif\0\0" name is
// included or not), or 1 ("as stored") when the block is missing, damaged or the value is out of
// range.
int fromExif(const QByteArray& app1);

// Whether the orientation swaps width and height (5 to 8).
bool swapsSides(int orientation);

// The picture as it is to be seen.
QImage applied(const QImage& stored, int orientation);

} // namespace ExifOrientation
