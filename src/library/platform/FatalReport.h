#pragma once

#include <QString>

class MessageBoxService;

// Broken expectations about stored data end the program: a box that says what went wrong, then
// exit code -1. The box goes through the message service the program installed.
namespace FatalReport {

void installMessageBox(MessageBoxService* box);

// `code` 0 leaves the error code out of the text.
QString reportText(const QString& message, int code = 0);

[[noreturn]] void report(const QString& message, int code = 0);

} // namespace FatalReport
