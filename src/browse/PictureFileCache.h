#pragma once

#include "library/files/FileOps.h"

#include <QByteArray>
#include <QString>

// The bytes of the picture file last read; a link gives none. A file that has not changed since (same path
// and stamp) is not read again: a step shows its record twice, and the second showing hands the picture box
// the very bytes it holds, which it does not decode again.
class PictureFileCache {
  public:
    QByteArray read(const QString& path);
    // The stamp the file had when the bytes last read were read (taken before reading them).
    std::optional<FileOps::FileStamp> stamp() const {
        return m_path.isEmpty() ? std::nullopt : std::optional(m_stamp);
    }

  private:
    QString m_path;
    FileOps::FileStamp m_stamp;
    QByteArray m_bytes;
};
