#pragma once

#include "library/settings/ProfileDocument.h"

#include <QString>
#include <QStringList>

// Profile (INI) files on disk, in GB18030 with CR LF line ends. Writes replace the file
// atomically, so a crash never leaves a torn file.
namespace ProfileFile {

// The whole file, read once; an empty document when the file does not exist.
ProfileDocument read(const QString& path);

// Section names in file order; empty when the file does not exist.
QStringList sectionNames(const QString& path);

// The value, or `fallback` when the file, section or key is missing; "" when a name is blank.
QString readValue(const QString& path, const QString& section, const QString& key, const QString& fallback);

bool writeValue(const QString& path, const QString& section, const QString& key, const QString& value,
                QString* error = nullptr);

} // namespace ProfileFile
