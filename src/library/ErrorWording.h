#pragma once

#include <QString>

// The reasons a user can meet when a file or the store fails, in the user's own words; the
// system's text follows in brackets as a detail for whoever looks deeper.
namespace ErrorWording {

// A failure reported by the system as `errno` value `error`.
QString forSystemError(int error);

// A failure of the store library: its result code (extended codes are understood), the system
// error behind it when it has one (0 otherwise) and its own message.
QString forStoreError(int resultCode, int systemError, const QString& detail);

} // namespace ErrorWording
