#pragma once

#include <QByteArray>

// What any viewer on libheif has to do for a HEIC or AVIF file in memory: read its boxes and decode
// its primary picture to 8-bit RGB at full size (libheif offers no smaller decode). False when
// libheif cannot.
bool decodeWithLibheif(const QByteArray& bytes);
