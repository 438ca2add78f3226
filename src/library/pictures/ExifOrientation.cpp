/*
 * Finds the orientation by walking the first directory of the TIFF structure inside an Exif block,
 * and turns or mirrors a picture to match. Whatever cannot be read gives 1, which applied()
 * answers with the picture unchanged.
 */
#include "library/pictures/ExifOrientation.h"

#include <QTransform>
#include <QtEndian>

#include <algorithm>

namespace ExifOrientation {

namespace {

constexpr quint16 kOrientationTag = 0x0112;
constexpr quint16 kShortType = 3;

// Reads the TIFF structure's numbers in its own byte order, every read checked against the end.
class TiffReader {
  public:
    explicit TiffReader(QByteArrayView tiff) : m_tiff(tiff) {}

    bool bigEndian() const { return m_tiff.size() >= 2 && m_tiff[0] == 'M'; }
    // The length is tested first, so the byte order mark, the 42 and the directory's offset at
    // byte 4 can all be read once this holds.
    bool valid() const {
        return m_tiff.size() >= 8 &&
               ((m_tiff[0] == 'I' && m_tiff[1] == 'I') || (m_tiff[0] == 'M' && m_tiff[1] == 'M')) &&
               u16(2) == 42;
    }
    // The sum is made in 64 bits, so an offset near the top of the file's 32-bit range cannot wrap
    // round and pass.
    bool has(qint64 offset, qint64 size) const {
        return offset >= 0 && size >= 0 && offset + size <= m_tiff.size();
    }
    // Does not check the offset itself: callers ask valid() or has() beforehand.
    quint16 u16(qint64 offset) const {
        const auto* p = reinterpret_cast<const uchar*>(m_tiff.data()) + offset;
        return bigEndian() ? qFromBigEndian<quint16>(p) : qFromLittleEndian<quint16>(p);
    }
    quint32 u32(qint64 offset) const {
        const auto* p = reinterpret_cast<const uchar*>(m_tiff.data()) + offset;
        return bigEndian() ? qFromBigEndian<quint32>(p) : qFromLittleEndian<quint32>(p);
    }

  private:
    QByteArrayView m_tiff;
};

} // namespace

int fromExif(const QByteArray& app1) {
    QByteArrayView tiff(app1);
    static constexpr char kName[] = {'E', 'x', 'i', 'f', 0, 0};
    if (tiff.size() >= 6 && std::equal(kName, kName + 6, tiff.data()))
        tiff = tiff.sliced(6);
    const TiffReader reader(tiff);
    if (!reader.valid())
        return 1;
    const qint64 ifd = reader.u32(4);
    if (!reader.has(ifd, 2))
        return 1;
    const int entries = reader.u16(ifd);
    for (int i = 0; i < entries; ++i) {
        // Entries of 12 bytes follow the two-byte count: with the directory at 8, entry 2 starts
        // at 8 + 2 + 24 = 34. Each holds the tag at 0, the type at 2, the count at 4 and the value
        // at 8.
        const qint64 entry = ifd + 2 + qint64(i) * 12;
        if (!reader.has(entry, 12))
            return 1;
        if (reader.u16(entry) != kOrientationTag)
            continue;
        if (reader.u16(entry + 2) != kShortType || reader.u32(entry + 4) != 1)
            return 1;
        // A single short fits in the entry's four-byte value field and fills its first two bytes
        // in either byte order, so no offset has to be followed.
        const int value = reader.u16(entry + 8);
        return value >= 1 && value <= 8 ? value : 1;
    }
    return 1;
}

bool swapsSides(int orientation) {
    return orientation >= 5 && orientation <= 8;
}

QImage applied(const QImage& stored, int orientation) {
    const auto turned = [](const QImage& image, qreal degrees) {
        return image.transformed(QTransform().rotate(degrees));
    };
    switch (orientation) {
    case 2:
        return stored.mirrored(true, false);
    case 3:
        return stored.mirrored(true, true);
    case 4:
        return stored.mirrored(false, true);
    // Mirroring comes before the turn, and the order matters. In a picture h high, the pixel (x,
    // y) goes to (x, h-1-y), and the clockwise quarter turn takes it to (y, x): rows become
    // columns.
    case 5:
        return turned(stored.mirrored(false, true), 90);
    case 6:
        return turned(stored, 90);
    case 7:
        return turned(stored.mirrored(true, false), 90);
    case 8:
        return turned(stored, 270);
    // Takes 1 and any number outside 2 to 8.
    default:
        return stored;
    }
}

} // namespace ExifOrientation
