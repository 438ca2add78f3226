#pragma once

#include "library/likeness/PictureLikeness.h"

#include <QList>
#include <QStringList>
#include <QTextStream>

#include <vector>

// Pictures decoded on every core, each thread taking the next, for what the store tool needs of
// them: their fingerprints, and their text where asked.
namespace PictureLooking {

struct Looked {
    PictureLikeness::Fingerprint fingerprint;
    QString text; // empty when not asked for, or when the picture has none that can be read
};

// The picture files at `paths`; the text of those `readText` marks is read too. While text is
// read, how far it got goes to `err` about once a second; Ctrl+C stops the reading, and what was
// read is kept (the pictures not read yet get no text). `stopped` tells whether it was.
std::vector<Looked> lookAt(const QStringList& paths, const QList<bool>& readText, QTextStream& err,
                           bool* stopped = nullptr);

} // namespace PictureLooking
