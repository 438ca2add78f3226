#pragma once

#include <QString>
#include <QTextStream>

#include <optional>

// Reads a new store password: from the terminal without echo, asked twice, or as one line of
// standard input when that is not a terminal (for scripts). Never from the command line, where
// other users could read it. Nothing, with the reason said on `err`, when none was given, the two
// entries differ, or it could never be typed or set again: empty, with a control character, or
// longer than 1,024 bytes of UTF-8.
std::optional<QString> readNewPassword(QTextStream& err);
