#pragma once

#include <QString>

// The reasons a user can meet when a file or the store fails, in the user's own words; the
// system's own text (in English, mostly) follows in marked brackets, which a message box takes out
// of its text and shows apart, as details for whoever looks deeper.
namespace ErrorWording {

// A failure reported by the system as `errno` value `error`.
QString forSystemError(int error);

// A failure of the store library: its result code (extended codes are understood), the system
// error behind it when it has one (0 otherwise) and its own message.
QString forStoreError(int resultCode, int systemError, const QString& detail);

// `words`, followed by the system's `detail` in marked brackets (none when it says nothing more).
QString withDetail(const QString& words, const QString& detail);

// Takes every marked detail out of `text` and gives them, a line each; `text` keeps the words.
QString takeDetails(QString& text);

} // namespace ErrorWording
