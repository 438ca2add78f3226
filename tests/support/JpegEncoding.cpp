/*
 * Inserts an Exif segment with a single orientation entry right after the JPEG's two-byte start
 * marker and keeps all other bytes.
 */
#include "PictureEncoding.h"

#include <QtEndian>

QByteArray jpegWithOrientation(const QByteArray& jpeg, quint16 orientation) {
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    QByteArray ifd(2 + 12 + 4, '\0');
    auto* p = reinterpret_cast<uchar*>(ifd.data());
    qToLittleEndian<quint16>(1, p);
    qToLittleEndian<quint16>(0x0112, p + 2);
    qToLittleEndian<quint16>(3, p + 4);
    qToLittleEndian<quint32>(1, p + 6);
    qToLittleEndian<quint16>(orientation, p + 10);
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff + ifd;
    QByteArray segment("\xFF\xE1");
    // The big-endian length counts its own two bytes: 6 + 8 + 18 = 32 of payload gives 34.
    segment.append(char((payload.size() + 2) >> 8)).append(char((payload.size() + 2) & 0xFF)).append(payload);
    return jpeg.left(2) + segment + jpeg.mid(2);
}
