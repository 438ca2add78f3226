/*
 * Encodes a QImage as a HEIF file in memory through libheif. The pixels are first copied into a
 * libheif image, then encoded into a context with the chosen coder and orientation, a thumbnail is
 * attached to the resulting handle if one was given, and the context is finally written out
 * through a callback that appends to a byte array. Checked libheif calls that fail end the work
 * with empty bytes, and the smart pointers release whatever was made until then.
 */
#include "PictureEncoding.h"

#include <QColorSpace>

#include <libheif/heif.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// libheif's objects must be released by its own functions, so each kind has a deleter for its
// unique_ptr.
struct ContextDeleter {
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct EncoderDeleter {
    void operator()(heif_encoder* encoder) const { heif_encoder_release(encoder); }
};
struct ImageDeleter {
    void operator()(heif_image* image) const { heif_image_release(image); }
};
struct OptionsDeleter {
    void operator()(heif_encoding_options* options) const { heif_encoding_options_free(options); }
};

// libheif's write callback: `bytes` is the pointer handed to heif_context_write, here the
// QByteArray that collects the file. It may be called with the data in pieces, hence the append.
heif_error append(heif_context*, const void* data, size_t size, void* bytes) {
    static_cast<QByteArray*>(bytes)->append(static_cast<const char*>(data), qsizetype(size));
    return heif_error{heif_error_Ok, heif_suberror_Unspecified, ""};
}

struct HandleDeleter {
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};

// `image` as libheif takes it.
std::unique_ptr<heif_image, ImageDeleter> heifImageOf(const QImage& image) {
    const bool alpha = image.hasAlphaChannel();
    const QImage rgb = image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    heif_image* rawImage = nullptr;
    if (heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB,
                          alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, &rawImage)
            .code != heif_error_Ok)
        return nullptr;
    std::unique_ptr<heif_image, ImageDeleter> picture(rawImage);
    if (heif_image_add_plane(picture.get(), heif_channel_interleaved, rgb.width(), rgb.height(), 8).code !=
        heif_error_Ok)
        return nullptr;
    // Both QImage and libheif may pad their rows, each in its own way, so the rows are copied one
    // at a time: the plane advances by its stride while only the pixel bytes are taken.
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(picture.get(), heif_channel_interleaved, &stride);
    const size_t rowBytes = size_t(rgb.width()) * (alpha ? 4 : 3);
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(plane + qsizetype(y) * stride, rgb.constScanLine(y), rowBytes);
    // An sRGB picture, or one without a colour space, gets no profile.
    if (rgb.colorSpace().isValid() && rgb.colorSpace() != QColorSpace::SRgb) {
        const QByteArray profile = rgb.colorSpace().iccProfile();
        heif_image_set_raw_color_profile(picture.get(), "prof", profile.constData(), size_t(profile.size()));
    }
    return picture;
}

} // namespace

QByteArray heifPicture(const QImage& image, HeifCoding coding, int orientation, const QImage& thumbnail) {
    // Declared first and therefore freed last, after the encoder and the image handle that were
    // obtained from it.
    const std::unique_ptr<heif_context, ContextDeleter> context(heif_context_alloc());
    heif_encoder* rawEncoder = nullptr;
    if (heif_context_get_encoder_for_format(
            context.get(), coding == HeifCoding::Hevc ? heif_compression_HEVC : heif_compression_AV1,
            &rawEncoder)
            .code != heif_error_Ok)
        return {};
    const std::unique_ptr<heif_encoder, EncoderDeleter> encoder(rawEncoder);
    heif_encoder_set_lossy_quality(encoder.get(), 95);
    const auto picture = heifImageOf(image);
    if (!picture)
        return {};
    const std::unique_ptr<heif_encoding_options, OptionsDeleter> options(heif_encoding_options_alloc());
    // libheif numbers its orientations as Exif does, 1 to 8, so the number can be cast; the pixels
    // themselves are not turned.
    options->image_orientation = heif_orientation(orientation);
    heif_image_handle* rawHandle = nullptr;
    if (heif_context_encode_image(context.get(), picture.get(), encoder.get(), options.get(), &rawHandle).code !=
        heif_error_Ok)
        return {};
    const std::unique_ptr<heif_image_handle, HandleDeleter> handle(rawHandle);
    if (!thumbnail.isNull()) {
        // libheif makes a thumbnail only by shrinking: it is given one twice the size.
        const auto larger = heifImageOf(thumbnail.scaled(thumbnail.size() * 2));
        // The longer side is the limit libheif shrinks to: an 8 x 6 thumbnail goes in as 16 x 12
        // with a limit of 8 and is stored as 8 x 6.
        if (!larger || heif_context_encode_thumbnail(context.get(), larger.get(), handle.get(), encoder.get(),
                                                     options.get(), std::max(thumbnail.width(), thumbnail.height()),
                                                     nullptr)
                               .code != heif_error_Ok)
            return {};
    }
    QByteArray bytes;
    // The 1 is the version of the writer structure, which tells libheif which members it has.
    heif_writer writer{1, append};
    if (heif_context_write(context.get(), &writer, &bytes).code != heif_error_Ok)
        return {};
    return bytes;
}
