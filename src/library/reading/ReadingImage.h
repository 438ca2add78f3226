#pragma once

#include <QImage>

#include <optional>

// A picture made ready for the text engine, which reads dark text on a light ground best, with
// characters a few dozen pixels high.
namespace ReadingImage {

// The longest side a picture is read at: larger ones are shrunk (their captions stay well above
// the size the engine needs, and the time grows with the pixels), small ones enlarged twice.
inline constexpr int kLongestSide = 2000;
inline constexpr int kEnlargedBelow = 800;
// The box a picture to be read is decoded for.
inline QSize decodeBox() { return {kLongestSide, kLongestSide}; }

// The picture in grey, at the size it is read at; null for a null picture.
QImage grey(const QImage& picture);
// The picture's white letters (a caption drawn white with a dark outline over a photo, as on most
// memes) black on white, at the size it is read at; nothing when the picture has too few white
// pixels to hold a caption, or so many that it is a light page its grey reading covers.
std::optional<QImage> whiteLetters(const QImage& picture);

// Whether most of a grey picture is one even tone: text on a card, a screenshot, white letters
// taken out of a photo, rather than the photo itself.
bool isPlainGround(const QImage& grey);

} // namespace ReadingImage
