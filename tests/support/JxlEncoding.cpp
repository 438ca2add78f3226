/*
 * Encodes still pictures and a special animation as JPEG XL through libjxl. Both paths follow the
 * order the encoder needs: basic information, then colour, then frame settings, then the frames
 * themselves as tightly packed rows. The shared output step closes the input and collects the
 * coded bytes. A checked step that fails gives empty bytes, and the encoder is released by its
 * smart pointer.
 */
#include "PictureEncoding.h"

#include <QColor>
#include <QColorSpace>

#include <jxl/encode_cxx.h>

namespace {

// The basic information of an 8-bit RGB picture of `size`.
JxlBasicInfo basicInfo(QSize size) {
    JxlBasicInfo info;
    JxlEncoderInitBasicInfo(&info);
    info.xsize = uint32_t(size.width());
    info.ysize = uint32_t(size.height());
    info.bits_per_sample = 8;
    info.num_color_channels = 3;
    return info;
}

// The rows of an RGB888 or RGBA8888 picture packed without padding, as libjxl reads them.
QByteArray packedRows(const QImage& image) {
    QByteArray pixels;
    // QImage aligns its rows to 4 bytes, so only the pixel bytes are taken: a row of 5 RGB888
    // pixels uses 15 of its 16 bytes.
    const qsizetype rowBytes = qsizetype(image.width()) * (image.depth() / 8);
    for (int y = 0; y < image.height(); ++y)
        pixels.append(reinterpret_cast<const char*>(image.constScanLine(y)), rowBytes);
    return pixels;
}

// Everything the encoder was given, coded; empty when it fails.
QByteArray encodedOutput(JxlEncoder* encoder) {
    // Tells the encoder that no more frames follow; without it the encoder would not finish the
    // stream.
    JxlEncoderCloseInput(encoder);
    QByteArray bytes(4096, '\0');
    size_t written = 0;
    for (;;) {
        // Worked out anew in each round, because growing the array may move its data.
        auto* next = reinterpret_cast<uint8_t*>(bytes.data()) + written;
        size_t available = size_t(bytes.size()) - written;
        const JxlEncoderStatus status = JxlEncoderProcessOutput(encoder, &next, &available);
        // The encoder moves `next` past what it wrote, so the distance from the start is the total
        // so far.
        written = size_t(next - reinterpret_cast<uint8_t*>(bytes.data()));
        if (status == JXL_ENC_SUCCESS)
            break;
        if (status != JXL_ENC_NEED_MORE_OUTPUT)
            return {};
        // The buffer doubles, 4096 to 8192 and so on, and keeps what was already written.
        bytes.resize(bytes.size() * 2);
    }
    bytes.truncate(qsizetype(written));
    return bytes;
}

} // namespace

QByteArray jxlPicture(const QImage& image, int orientation) {
    const bool alpha = image.hasAlphaChannel();
    const QImage rgb = image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    const JxlEncoderPtr encoder = JxlEncoderMake(nullptr);
    JxlBasicInfo info = basicInfo(rgb.size());
    // Alpha counts as an extra channel beside the three colours. Both fields must agree with the
    // four-channel pixel format used for the frame below.
    info.alpha_bits = alpha ? 8 : 0;
    info.num_extra_channels = alpha ? 1 : 0;
    info.uses_original_profile = JXL_TRUE; // lossless
    info.orientation = JxlOrientation(orientation);
    if (!encoder || JxlEncoderSetBasicInfo(encoder.get(), &info) != JXL_ENC_SUCCESS)
        return {};
    // The colours are described either by the picture's ICC profile or, for sRGB and for pictures
    // without a colour space, by libjxl's built-in sRGB encoding.
    const QColorSpace space = rgb.colorSpace();
    if (space.isValid() && space != QColorSpace::SRgb) {
        const QByteArray profile = space.iccProfile();
        if (JxlEncoderSetICCProfile(encoder.get(), reinterpret_cast<const uint8_t*>(profile.constData()),
                                    size_t(profile.size())) != JXL_ENC_SUCCESS)
            return {};
    } else {
        JxlColorEncoding colour;
        JxlColorEncodingSetToSRGB(&colour, JXL_FALSE);
        if (JxlEncoderSetColorEncoding(encoder.get(), &colour) != JXL_ENC_SUCCESS)
            return {};
    }
    JxlEncoderFrameSettings* settings = JxlEncoderFrameSettingsCreate(encoder.get(), nullptr);
    const QByteArray pixels = packedRows(rgb);
    // The final 0 means rows without alignment padding, which is how packedRows lays them out.
    const JxlPixelFormat format{alpha ? 4u : 3u, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    if (JxlEncoderSetFrameLossless(settings, JXL_TRUE) != JXL_ENC_SUCCESS ||
        JxlEncoderAddImageFrame(settings, &format, pixels.constData(), size_t(pixels.size())) !=
            JXL_ENC_SUCCESS)
        return {};
    return encodedOutput(encoder.get());
}

QByteArray jxlAnimationFoldedIntoItsFirstFrame(QSize size, int frames) {
    const JxlEncoderPtr encoder = JxlEncoderMake(nullptr);
    JxlBasicInfo info = basicInfo(size);
    info.have_animation = JXL_TRUE;
    // With 1000 ticks per second, a frame's duration is given in milliseconds.
    info.animation.tps_numerator = 1000;
    info.animation.tps_denominator = 1;
    JxlColorEncoding colour;
    JxlColorEncodingSetToSRGB(&colour, JXL_FALSE);
    if (!encoder || JxlEncoderSetBasicInfo(encoder.get(), &info) != JXL_ENC_SUCCESS ||
        JxlEncoderSetColorEncoding(encoder.get(), &colour) != JXL_ENC_SUCCESS)
        return {};
    JxlEncoderFrameSettings* settings = JxlEncoderFrameSettingsCreate(encoder.get(), nullptr);
    // Effort 1 is libjxl's fastest setting, which keeps the making of many frames short.
    if (JxlEncoderFrameSettingsSetOption(settings, JXL_ENC_FRAME_SETTING_EFFORT, 1) != JXL_ENC_SUCCESS)
        return {};
    const JxlPixelFormat format{3, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    QImage frame(size, QImage::Format_RGB888);
    // The hue moves on by 7 degrees a frame and repeats only after 360 frames, as 7 and 360 share
    // no factor.
    for (int n = 0; n < frames; ++n) {
        // Small to store, a colour of its own each; shown for 0 ms but the last.
        frame.fill(QColor::fromHsv(n * 7 % 360, 200, 200));
        const QByteArray pixels = packedRows(frame);
        JxlFrameHeader header;
        JxlEncoderInitFrameHeader(&header);
        // For 3 frames the durations are 0, 0 and 100.
        header.duration = n + 1 < frames ? 0 : 100;
        if (JxlEncoderSetFrameHeader(settings, &header) != JXL_ENC_SUCCESS ||
            JxlEncoderAddImageFrame(settings, &format, pixels.constData(), size_t(pixels.size())) != JXL_ENC_SUCCESS)
            return {};
    }
    return encodedOutput(encoder.get());
}
