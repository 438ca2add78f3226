#pragma once

#include "library/reading/RecognisedText.h"

#include <QImage>

#include <functional>
#include <optional>

// The text engine (Tesseract, with its own libraries) lives in a module of its own, loaded the
// first time a picture is read: a start, and every run that reads no text, does not load it. The
// module hands out its functions in one table, as the decoder modules do.
enum class TextScript { Simplified, Traditional }; // Chinese of either kind; English with both
// Text found where a page's layout analysis finds it (it leaves out what looks like a photo); or
// the whole picture taken as one block of text, which finds a caption of one short line that the
// analysis may miss, but reads every shape of a photo as letters, for seconds.
enum class TextLayout { Page, Block };

struct TextEngineFunctions {
    // An engine loaded with its languages; null, with `error` said, when it cannot be.
    void* (*open)(QString* error);
    void (*close)(void* engine);
    // The lines of words read in `grey` (Format_Grayscale8); nothing when `stop` said to stop
    // (asked between words), `milliseconds` ran out or the script's data cannot be loaded.
    std::optional<QList<RecognisedText::Line>> (*recognise)(void* engine, const QImage& grey, TextScript script,
                                                           TextLayout layout, const std::function<bool()>& stop,
                                                           int milliseconds);
};

#define PICTURE_TEXT_MODULE_ENTRY picture_text_engine_functions
extern "C" __attribute__((visibility("default"))) const TextEngineFunctions* PICTURE_TEXT_MODULE_ENTRY();
