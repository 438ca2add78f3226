// Any bytes through the picture decoder, shrunk to the preview box and at full size, the whole
// picture fingerprinted as an add does, and the frames of an animation played twice over: no
// crash, no memory error, no picture beyond the memory budget.
#include "library/likeness/PictureLikeness.h"
#include "library/pictures/PictureAnimation.h"
#include "library/pictures/PictureDecoder.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QSize box : {QSize(374, 252), QSize()}) {
        const PictureDecoder::Picture picture = PictureDecoder::decode(bytes, box);
        if (!picture.isNull() && qint64(picture.image.sizeInBytes()) > PictureDecoder::kMemoryBudget)
            std::abort();
        if (box.isEmpty()) {
            const PictureLikeness::Fingerprint fingerprint = PictureLikeness::fingerprintOf(picture.image);
            if (fingerprint.isNull() != picture.isNull() ||
                (!picture.isNull() && PictureLikeness::kinship(fingerprint, fingerprint) != PictureLikeness::Kinship::Same))
                std::abort();
        }
    }
    if (const auto animation = PictureAnimation::open(bytes))
        for (int k = 0; k < 16; ++k)
            if (animation->next().image.sizeInBytes() > PictureDecoder::kMemoryBudget)
                std::abort();
    return 0;
}
