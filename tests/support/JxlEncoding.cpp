#include "PictureEncoding.h"

#include <QColorSpace>

#include <jxl/encode_cxx.h>

QByteArray jxlPicture(const QImage& image, int orientation) {
    const bool alpha = image.hasAlphaChannel();
    const QImage rgb = image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    const JxlEncoderPtr encoder = JxlEncoderMake(nullptr);
    JxlBasicInfo info;
    JxlEncoderInitBasicInfo(&info);
    info.xsize = uint32_t(rgb.width());
    info.ysize = uint32_t(rgb.height());
    info.bits_per_sample = 8;
    info.num_color_channels = 3;
    info.alpha_bits = alpha ? 8 : 0;
    info.num_extra_channels = alpha ? 1 : 0;
    info.uses_original_profile = JXL_TRUE; // lossless
    info.orientation = JxlOrientation(orientation);
    if (!encoder || JxlEncoderSetBasicInfo(encoder.get(), &info) != JXL_ENC_SUCCESS)
        return {};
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
    // Rows packed without padding, as libjxl reads them.
    QByteArray pixels;
    const qsizetype rowBytes = qsizetype(rgb.width()) * (alpha ? 4 : 3);
    for (int y = 0; y < rgb.height(); ++y)
        pixels.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), rowBytes);
    const JxlPixelFormat format{alpha ? 4u : 3u, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    if (JxlEncoderSetFrameLossless(settings, JXL_TRUE) != JXL_ENC_SUCCESS ||
        JxlEncoderAddImageFrame(settings, &format, pixels.constData(), size_t(pixels.size())) !=
            JXL_ENC_SUCCESS)
        return {};
    JxlEncoderCloseInput(encoder.get());
    QByteArray bytes(4096, '\0');
    size_t written = 0;
    for (;;) {
        auto* next = reinterpret_cast<uint8_t*>(bytes.data()) + written;
        size_t available = size_t(bytes.size()) - written;
        const JxlEncoderStatus status = JxlEncoderProcessOutput(encoder.get(), &next, &available);
        written = size_t(next - reinterpret_cast<uint8_t*>(bytes.data()));
        if (status == JXL_ENC_SUCCESS)
            break;
        if (status != JXL_ENC_NEED_MORE_OUTPUT)
            return {};
        bytes.resize(bytes.size() * 2);
    }
    bytes.truncate(qsizetype(written));
    return bytes;
}
