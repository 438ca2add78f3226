#pragma once

#include <QByteArray>
#include <QImage>

// Whether two pictures are the same or only look alike, told from what they show rather than from
// their files: the same pixels in another file (a lossless copy in another format) are the same
// picture; a copy shrunk, or compressed again, looks alike.
namespace PictureLikeness {

struct Fingerprint {
    QByteArray pixels;  // BLAKE2b-256 of the picture's width, height and pixels
    quint64 looks = 0;  // a difference hash: how the brightness of a 9 x 8 shrink runs across it
    QRgb tone = 0;      // the picture's mean colour, as an 8 x 8 x 8 step
    bool isNull() const { return pixels.isEmpty(); }
};

// The fingerprint of a decoded picture (upright, as shown); a null one for a null picture.
Fingerprint fingerprintOf(const QImage& picture);

// A fingerprint as it is kept, and back; empty bytes, or bytes of another length, are a null one.
QByteArray toBytes(const Fingerprint& fingerprint);
Fingerprint fromBytes(const QByteArray& bytes);

enum class Kinship { Different, Alike, Same };
// Same pixels; or a shape of light and dark that differs in at most kAlikeBits of 64 and the same
// tone (two different pictures of one flat colour have the same shape, not the same tone).
Kinship kinship(const Fingerprint& a, const Fingerprint& b);
inline constexpr int kAlikeBits = 6;

} // namespace PictureLikeness
