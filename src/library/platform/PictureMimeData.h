#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

class QMimeData;

// A picture file in the forms other programs take from the clipboard or a drop: the picture itself
// (image/png and Qt's other image forms), and the file for file managers (text/uri-list,
// x-special/gnome-copied-files); with `animation`, the bytes of an animated GIF or WebP, also as
// they are (image/gif, image/webp). The caller owns the result.
QMimeData* pictureMimeData(const QImage& picture, const QString& path, const QByteArray& animation = {});

// Adds the file forms alone to `content`.
void addFileForms(QMimeData* content, const QString& path);

// A picture taken from the clipboard or a drop: its bytes in the form they came in (an animated
// GIF or WebP as it is, a bare bitmap as PNG), or the local files named; neither when nothing there
// is a picture. Files come first, as they are the pictures themselves; then GIF and WebP, which may
// move, then PNG and JPEG.
struct PastedPicture {
    QByteArray bytes;
    QStringList files;
    bool isEmpty() const { return bytes.isEmpty() && files.isEmpty(); }
};
PastedPicture pastedPicture(const QMimeData* content);
