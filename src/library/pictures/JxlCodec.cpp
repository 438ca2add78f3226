#include "library/pictures/CodecModule.h"
#include "library/pictures/PictureCodecs.h"
#include "library/pictures/PictureDecoder.h"

#include <jxl/decode_cxx.h>
#include <jxl/thread_parallel_runner_cxx.h>

#include <algorithm>

namespace PictureCodecs {

namespace {

JxlDecoderStatus start(JxlDecoder* decoder, const QByteArray& bytes, int events) {
    if (JxlDecoderSubscribeEvents(decoder, events) != JXL_DEC_SUCCESS ||
        JxlDecoderSetInput(decoder, reinterpret_cast<const uint8_t*>(bytes.constData()),
                           size_t(bytes.size())) != JXL_DEC_SUCCESS)
        return JXL_DEC_ERROR;
    JxlDecoderCloseInput(decoder);
    return JXL_DEC_SUCCESS;
}

// The picture's size as shown, from its basic information (libjxl swaps the sides of a
// picture it turns).
QSize shownSize(const JxlBasicInfo& info) {
    if (info.xsize == 0 || info.ysize == 0 || info.xsize > INT_MAX || info.ysize > INT_MAX)
        return QSize();
    return QSize(int(info.xsize), int(info.ysize));
}

QByteArray dataProfile(const JxlDecoder* decoder) {
    size_t size = 0;
    if (JxlDecoderGetICCProfileSize(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, &size) !=
            JXL_DEC_SUCCESS ||
        size == 0)
        return {};
    QByteArray profile(qsizetype(size), Qt::Uninitialized);
    if (JxlDecoderGetColorAsICCProfile(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA,
                                       reinterpret_cast<uint8_t*>(profile.data()), size) != JXL_DEC_SUCCESS)
        return {};
    return profile;
}

// The bytes given to libjxl at a time while it decodes a picture: it comes back for more after
// each part, and a decode whose budget is spent ends there. (libjxl 0.7 cannot be stopped from
// its thread runner: a failed batch of tasks aborts the process in places.) A file whose first
// frame is folded from hundreds of small ones is stopped a few frames after its time, not minutes
// later; a large file is given in at most 64 parts.
size_t partSize(const QByteArray& bytes) {
    constexpr size_t kSmallestPart = 1024;
    return std::max(kSmallestPart, size_t(bytes.size()) / 64);
}

} // namespace

QImage decodeJxl(const QByteArray& bytes) {
    const JxlDecoderPtr decoder = JxlDecoderMake(nullptr);
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
    const size_t size = size_t(bytes.size()), part = partSize(bytes);
    size_t given = std::min(part, size);
    if (!decoder ||
        JxlDecoderSubscribeEvents(decoder.get(), JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING |
                                                     JXL_DEC_FULL_IMAGE) != JXL_DEC_SUCCESS ||
        JxlDecoderSetInput(decoder.get(), data, given) != JXL_DEC_SUCCESS)
        return {};
    if (given == size)
        JxlDecoderCloseInput(decoder.get());
    const JxlThreadParallelRunnerPtr runner =
        JxlThreadParallelRunnerMake(nullptr, JxlThreadParallelRunnerDefaultNumWorkerThreads());
    if (runner &&
        JxlDecoderSetParallelRunner(decoder.get(), JxlThreadParallelRunner, runner.get()) != JXL_DEC_SUCCESS)
        return {};
    // Turned upright by libjxl as the file's orientation says; alpha comes straight.
    if (JxlDecoderSetKeepOrientation(decoder.get(), JXL_FALSE) != JXL_DEC_SUCCESS ||
        JxlDecoderSetUnpremultiplyAlpha(decoder.get(), JXL_TRUE) != JXL_DEC_SUCCESS)
        return {};
    const JxlPixelFormat format{4, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    QImage image;
    bool alpha = false;
    QByteArray profile;
    for (;;) {
        switch (JxlDecoderProcessInput(decoder.get())) {
        case JXL_DEC_NEED_MORE_INPUT: {
            if (given == size || budgetSpent())
                return {};
            // What libjxl has not taken yet is given again with the next part.
            const size_t from = given - JxlDecoderReleaseInput(decoder.get());
            given = std::min(size, given + part);
            if (JxlDecoderSetInput(decoder.get(), data + from, given - from) != JXL_DEC_SUCCESS)
                return {};
            if (given == size)
                JxlDecoderCloseInput(decoder.get());
            break;
        }
        case JXL_DEC_BASIC_INFO: {
            JxlBasicInfo info;
            if (JxlDecoderGetBasicInfo(decoder.get(), &info) != JXL_DEC_SUCCESS)
                return {};
            const QSize size = shownSize(info);
            if (!size.isValid() || !fitsMemoryBudget(size.width(), size.height()))
                return {};
            alpha = info.alpha_bits > 0;
            image = QImage(size, QImage::Format_RGBA8888);
            if (image.isNull())
                return {};
            break;
        }
        case JXL_DEC_COLOR_ENCODING:
            profile = dataProfile(decoder.get());
            break;
        case JXL_DEC_NEED_IMAGE_OUT_BUFFER: {
            size_t needed = 0;
            if (image.isNull() ||
                JxlDecoderImageOutBufferSize(decoder.get(), &format, &needed) != JXL_DEC_SUCCESS ||
                needed != size_t(image.sizeInBytes()) ||
                JxlDecoderSetImageOutBuffer(decoder.get(), &format, image.bits(), needed) != JXL_DEC_SUCCESS)
                return {};
            break;
        }
        case JXL_DEC_FULL_IMAGE: {
            // The first frame is the picture (an animation shows its first).
            image = image.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
            setColourProfile(image, profile);
            return image;
        }
        default: // an error, or a file that ends before its picture does
            return {};
        }
    }
}

QSize jxlSize(const QByteArray& bytes) {
    const JxlDecoderPtr decoder = JxlDecoderMake(nullptr);
    JxlBasicInfo info;
    if (!decoder || start(decoder.get(), bytes, JXL_DEC_BASIC_INFO) != JXL_DEC_SUCCESS ||
        JxlDecoderProcessInput(decoder.get()) != JXL_DEC_BASIC_INFO ||
        JxlDecoderGetBasicInfo(decoder.get(), &info) != JXL_DEC_SUCCESS)
        return QSize();
    return shownSize(info);
}

} // namespace PictureCodecs

const CodecFunctions* PICTURE_CODEC_MODULE_ENTRY() {
    // libjxl decodes at full size only.
    static const CodecFunctions functions{[](const QByteArray& bytes, QSize) { return PictureCodecs::decodeJxl(bytes); },
                                          &PictureCodecs::jxlSize, nullptr, nullptr};
    return &functions;
}
