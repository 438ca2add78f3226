/*
 * Encodes a picture into memory with Qt's image writers, the format chosen by name.
 */
#include "PictureEncoding.h"

#include <QBuffer>

QByteArray qtEncoded(const QImage& image, const char* format, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}
