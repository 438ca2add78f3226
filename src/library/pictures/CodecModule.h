#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

class PictureAnimation;

// The decoders of the less common types (WebP, HEIF, TIFF, JPEG XL) each live in a module of their
// own, loaded when a picture of their type is first met: a start whose first picture is a JPEG or
// a PNG does not load their libraries. A module hands out its functions in one table; the core
// forwards PictureCodecs' functions of that type to it. A module's own names are hidden, so that
// its table holds its own functions, and it calls the core's helpers (budget, colour, orientation)
// in the program that loaded it.
struct CodecFunctions {
    // The picture shrunk to fit `target` where the decoder can (its full size otherwise, or when
    // `target` is invalid); null on any failure.
    QImage (*decode)(const QByteArray& bytes, QSize target);
    // The size the file's header claims, as shown; invalid when it does not parse.
    QSize (*size)(const QByteArray& bytes);
    // For a type with animations: the frames of one (null for a still picture), and whether it
    // is one. Null for the others.
    std::unique_ptr<PictureAnimation> (*animation)(const QByteArray& bytes);
    bool (*isAnimated)(const QByteArray& bytes);
};

// What each module defines, and the loader looks up.
#define PICTURE_CODEC_MODULE_ENTRY picture_codec_functions
extern "C" __attribute__((visibility("default"))) const CodecFunctions* PICTURE_CODEC_MODULE_ENTRY();
