#pragma once

#include <QByteArray>
#include <QString>

// Texts as the tool shows them on a line of its own output: nothing in them can break the line,
// move the cursor or hide what follows.
namespace ShownText {

// `text` with its backslashes doubled, line breaks and tabs as \n, \r and \t and every other
// control character as \xHH (or \u{HHHH} beyond one byte).
QString escaped(const QString& text);

// A file name as the file system holds it: its UTF-8 shown as escaped() does, and every byte that
// is no UTF-8 as \xHH.
QString escapedName(const QByteArray& name);

} // namespace ShownText
