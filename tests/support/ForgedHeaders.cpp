/*
 * Makes picture files whose headers claim sizes their pixel data does not have. Four functions
 * overwrite the size fields in their own copy of a real file and leave the compressed picture
 * alone; the WebP and JPEG XL ones build a bare header from nothing.
 */
#include "PictureEncoding.h"

#include <QtEndian>

namespace {

// The CRC of PNG's chunks (ISO 3309, as zlib's crc32).
quint32 crc32(const QByteArray& data) {
    quint32 crc = 0xFFFFFFFFu;
    for (char c : data) {
        crc ^= uchar(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

} // namespace

QByteArray pngClaiming(QByteArray bytes, quint32 width, quint32 height) {
    auto* data = reinterpret_cast<uchar*>(bytes.data());
    qToBigEndian(width, data + 16);
    qToBigEndian(height, data + 20);
    // Comes after both sizes are written, as it covers them: 17 bytes, the chunk's type (4) and
    // its data (13).
    qToBigEndian(crc32(bytes.mid(12, 17)), data + 29); // IHDR's own CRC, so that it is read on
    return bytes;
}

QByteArray jpegClaiming(QByteArray bytes, quint16 width, quint16 height) {
    const qsizetype sof = bytes.indexOf("\xFF\xC0");
    auto* data = reinterpret_cast<uchar*>(bytes.data());
    qToBigEndian(height, data + sof + 5);
    qToBigEndian(width, data + sof + 7);
    return bytes;
}

QByteArray webpHeaderClaiming(quint32 width, quint32 height) {
    QByteArray bytes("RIFF\x16\0\0\0WEBPVP8X\x0a\0\0\0\0\0\0\0", 24);
    // Sides are stored less one in 24 little-endian bits, so 16384 becomes FF 3F 00 and 0 has no
    // form. These six bytes bring the file to 30, matching RIFF's 22 + 8.
    for (const quint32 side : {width - 1, height - 1})
        bytes.append(char(side & 0xFF)).append(char((side >> 8) & 0xFF)).append(char((side >> 16) & 0xFF));
    return bytes;
}

QByteArray heifClaiming(QByteArray bytes, quint32 width, quint32 height) {
    // Every ispe box is changed, so a thumbnail's claims the new size too.
    for (qsizetype ispe = bytes.indexOf("ispe"); ispe >= 0; ispe = bytes.indexOf("ispe", ispe + 4)) {
        qToBigEndian(width, bytes.data() + ispe + 8);
        qToBigEndian(height, bytes.data() + ispe + 12);
    }
    return bytes;
}

QByteArray tiffClaiming(QByteArray bytes, quint32 width, quint32 height) {
    auto* data = reinterpret_cast<uchar*>(bytes.data());
    const quint32 ifd = qFromLittleEndian<quint32>(data + 4);
    const int entries = qFromLittleEndian<quint16>(data + ifd);
    for (int i = 0; i < entries; ++i) {
        uchar* entry = data + ifd + 2 + 12 * i;
        const quint16 tag = qFromLittleEndian<quint16>(entry);
        if (tag != 256 && tag != 257)
            continue;
        const quint32 side = tag == 256 ? width : height;
        // A SHORT keeps only the low 16 bits: 70000 would be stored as 4464.
        if (qFromLittleEndian<quint16>(entry + 2) == 3) // SHORT
            qToLittleEndian(quint16(side), entry + 8);
        else
            qToLittleEndian(side, entry + 8);
    }
    return bytes;
}

QByteArray jxlHeaderClaiming(quint32 side) {
    // Fields are packed from the lowest bit up: "small" 0, the height's 2-bit selector 2 (18 bits
    // for height - 1), the height, the ratio 1 (width = height), the metadata's all_default 1.
    quint64 bits = 0;
    int at = 0;
    const auto put = [&](quint64 value, int count) {
        bits |= value << at;
        at += count;
    };
    // 25 bits in all, so four bytes follow the signature. A side above 2^18 would spill into the
    // ratio.
    put(0, 1), put(2, 2), put(side - 1, 18), put(1, 3), put(1, 1);
    QByteArray bytes("\xFF\x0A", 2);
    for (int i = 0; i < (at + 7) / 8; ++i)
        bytes.append(char((bits >> (8 * i)) & 0xFF));
    return bytes;
}
