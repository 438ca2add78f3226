#pragma once

#include <QImage>
#include <QString>

// Pictures with words drawn on them, as people keep them for conversations, and photos without
// any: the text reader's tests and benchmark read them.
namespace CaptionedPictures {

enum class Look {
    DarkOnLight,          // dark letters on a light, plain ground (a screenshot, a card)
    WhiteOutlinedOnPhoto, // white letters with a dark outline over a photo (a meme)
    DarkOnGradient        // dark letters on a ground going from a light tint to a deep colour (a sticker)
};

struct Caption {
    QString text;
    QString family; // a font family installed here
    int pixelSize;  // of a character
    bool bold;
    Look look;
};

// A picture of `size` with `caption` across its lower part, on a ground made from `seed`; a caption
// wider than the picture goes on more lines.
QImage captioned(const Caption& caption, QSize size, int seed);

// A picture like a photo, without text: soft light, shapes, edges and grain made from `seed`.
QImage photo(QSize size, int seed);

// The share of `expected`'s characters that `read` has right: 1 less the edit distance between the
// two over the expected length (spaces left out of both); 0 or more.
double characterAccuracy(const QString& expected, const QString& read);

// The Chinese fonts the captions are drawn in: a sans-serif and a serif.
inline const QString kSans = QStringLiteral("WenQuanYi Micro Hei");
inline const QString kSerif = QStringLiteral("AR PL UMing CN");

} // namespace CaptionedPictures
