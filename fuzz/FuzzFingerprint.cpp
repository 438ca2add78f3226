// Any bytes as a picture's fingerprint kept in the store, as damage may leave them: read back,
// they are a fingerprint of the kept length or none; one read is the same picture as itself, is
// as alike to another as that other is to it, and is kept again as it was read (but for a size
// that no picture has).
#include "library/likeness/PictureLikeness.h"

#include <QImage>

#include <climits>
#include <cstdint>
#include <cstdlib>

using PictureLikeness::Fingerprint;
using PictureLikeness::Kinship;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Fingerprint picture = [] {
        QImage image(40, 30, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(x * 6, y * 8, 90));
        return PictureLikeness::fingerprintOf(image);
    }();
    static const qsizetype keptSize = PictureLikeness::toBytes(picture).size();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const Fingerprint read = PictureLikeness::fromBytes(bytes);
    if (read.isNull() != (bytes.size() != keptSize))
        std::abort();
    if (read.isNull())
        return 0;
    if (PictureLikeness::kinship(read, read) != Kinship::Same ||
        PictureLikeness::kinship(read, picture) != PictureLikeness::kinship(picture, read))
        std::abort();
    if (read.size.width() < INT_MAX && read.size.height() < INT_MAX && PictureLikeness::toBytes(read) != bytes)
        std::abort();
    return 0;
}
