#pragma once

#include <QImage>
#include <QString>

class QMimeData;

// A picture file in the forms other programs take from the clipboard or a drop: the picture itself
// (image/png and Qt's other image forms), and the file for file managers (text/uri-list,
// x-special/gnome-copied-files); with `animation`, the bytes of an animated GIF or WebP, also as
// they are (image/gif, image/webp). The caller owns the result.
QMimeData* pictureMimeData(const QImage& picture, const QString& path, const QByteArray& animation = {});

// Adds the file forms alone to `content`.
void addFileForms(QMimeData* content, const QString& path);
