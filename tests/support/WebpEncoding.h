#pragma once

#include <QByteArray>
#include <QImage>

// A lossless WebP of `image`, made by libwebp's own encoder (Qt here has no WebP writer); empty
// when libwebp fails. For the tests and the fuzz seeds.
QByteArray losslessWebp(const QImage& image);
