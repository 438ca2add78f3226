#pragma once

#include <QByteArray>
#include <QString>

// The bytes of the picture file last read; a link gives none. A file that has not changed since (same path, size,
// modification time and inode) is not read again: a step shows its record twice, and the second
// showing hands the picture box the very bytes it holds, which it does not decode again.
class PictureFileCache {
  public:
    QByteArray read(const QString& path);

  private:
    QString m_path;
    qint64 m_size = -1;
    qint64 m_modifiedNs = -1;
    quint64 m_inode = 0;
    QByteArray m_bytes;
};
