#pragma once

#include <QByteArray>
#include <QImage>

// Whether two pictures are the same or only look alike, told from what they show rather than from
// their files: the same pixels in another file (a lossless copy in another format) are the same
// picture; a copy shrunk, or compressed again, looks alike.
namespace PictureLikeness {

struct Fingerprint {
    QByteArray pixels; // BLAKE2b-256 of the picture's width, height and pixels
    quint64 looks = 0; // a difference hash: how the brightness of a 9 x 8 shrink runs across it
    QRgb tone = 0;     // the picture's mean colour, as an 8 x 8 x 8 step
    QByteArray grey;   // the brightness of a 16 x 16 shrink, a byte a cell, row by row
    QSize size;        // the picture's, for its shape
    bool isNull() const { return pixels.isEmpty(); }
};

// The fingerprint of a decoded picture (upright, as shown); a null one for a null picture.
Fingerprint fingerprintOf(const QImage& picture);

// A fingerprint as it is kept, and back; empty bytes, or bytes of another length, are a null one.
QByteArray toBytes(const Fingerprint& fingerprint);
Fingerprint fromBytes(const QByteArray& bytes);

enum class Kinship { Different, Alike, Same };
// Same pixels; or alike: the same shape of picture, the same tone (two different pictures of one
// flat colour have the same light and dark, not the same tone), a run of light and dark that
// differs in at most kAlikeBits of 64, and the brightness of at most kAlikeCellsOff cells of the
// 16 x 16 shrink more than kAlikeGreyStep apart. The run alone finds next to nothing in a picture
// of a few words on white, or of a smooth gradient, whatever the words or colours; a copy shrunk
// or compressed again keeps each cell within a few steps.
Kinship kinship(const Fingerprint& a, const Fingerprint& b);
inline constexpr int kAlikeBits = 6;
inline constexpr int kAlikeGreyStep = 12;
inline constexpr int kAlikeCellsOff = 1;

} // namespace PictureLikeness
