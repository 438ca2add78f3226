#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Whole-file operations the program needs; every one reports failure instead of throwing.
namespace FileOps {

// The whole content of a file, empty when it cannot be read.
QByteArray readWholeFile(const QString& path);

// Copies `from` to `to`, replacing `to`. The data reaches the disk before the call returns.
bool copyFile(const QString& from, const QString& to, QString* error = nullptr);

bool deleteFile(const QString& path);

// Moves `from` to `to` in one step, replacing `to`, and makes the move survive a power cut.
bool moveReplacing(const QString& from, const QString& to, QString* error = nullptr);

// Writes a whole file so that a crash at any moment leaves either the old or the new content.
bool writeFileAtomically(const QString& path, const QByteArray& content, QString* error = nullptr);

// Names of the non-folder entries directly inside `folder`, hidden files included.
QStringList listFiles(const QString& folder);

} // namespace FileOps
