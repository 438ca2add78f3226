#pragma once

#include "library/looking/PictureLooking.h"

#include <QTextStream>

// The store tool's looking at the pictures it imports or describes: how far the text reading got
// goes to `err` about once a second; Ctrl+C stops the reading, and what was read is kept.
namespace ImportLooking {

// The pictures looked at, as PictureLooking gives them; `stopped` tells whether Ctrl+C stopped it.
std::vector<PictureLooking::Looked> lookAt(const QStringList& paths, const QList<bool>& readText, QTextStream& err,
                                           bool* stopped = nullptr);

} // namespace ImportLooking
