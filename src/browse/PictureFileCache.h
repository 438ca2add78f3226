#pragma once

#include "PictureDecoder.h"

#include <QDateTime>
#include <QString>

// Reads a picture file whole each time it is shown, but decodes it again only when the file
// (path, size, modification time) or the box changed: a step shows its picture twice.
class PictureFileCache {
  public:
    PictureDecoder::Picture load(const QString& path, QSize box);

  private:
    QString m_path;
    qint64 m_size = -1;
    QDateTime m_modified;
    QSize m_box;
    PictureDecoder::Picture m_picture;
};
