#include "library/pictures/CodecModule.h"
#include "library/pictures/PictureCodecs.h"
#include "library/pictures/PictureDecoder.h"

#include <QColorSpace>
#include <QPointF>
#include <QThread>

#include <libheif/heif.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace PictureCodecs {

namespace {

struct ContextDeleter {
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HandleDeleter {
    void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct ImageDeleter {
    void operator()(heif_image* image) const { heif_image_release(image); }
};
struct OptionsDeleter {
    void operator()(heif_decoding_options* options) const { heif_decoding_options_free(options); }
};
struct NclxDeleter {
    void operator()(heif_color_profile_nclx* nclx) const { heif_nclx_color_profile_free(nclx); }
};
using Nclx = std::unique_ptr<heif_color_profile_nclx, NclxDeleter>;

// libheif can hand out a description and still report an error (numbers it does not know): the
// description is freed either way, and used only without an error.
template <typename Source>
Nclx nclxOf(heif_error (*get)(const Source*, heif_color_profile_nclx**), const Source* source) {
    heif_color_profile_nclx* raw = nullptr;
    const heif_error error = get(source, &raw);
    Nclx nclx(raw);
    return error.code == heif_error_Ok ? std::move(nclx) : nullptr;
}

// The BT.709 camera curve (also BT.601's and BT.2020's), undone: the light a stored number stands for.
QList<uint16_t> bt709Light() {
    QList<uint16_t> table(1024);
    for (qsizetype i = 0; i < table.size(); ++i) {
        const double value = double(i) / double(table.size() - 1);
        const double light = value < 0.081 ? value / 4.5 : std::pow((value + 0.099) / 1.099, 1.0 / 0.45);
        table[i] = uint16_t(std::lround(light * 65535.0));
    }
    return table;
}

// The colour space an nclx description names; an invalid one for sRGB (or what Qt cannot show
// otherwise, such as the HDR curves).
QColorSpace nclxSpace(const heif_color_profile_nclx& nclx) {
    const bool srgbPrimaries = nclx.color_primaries == heif_color_primaries_ITU_R_BT_709_5 ||
                               nclx.color_primaries == heif_color_primaries_unspecified;
    const QPointF white(nclx.color_primary_white_x, nclx.color_primary_white_y);
    const QPointF red(nclx.color_primary_red_x, nclx.color_primary_red_y);
    const QPointF green(nclx.color_primary_green_x, nclx.color_primary_green_y);
    const QPointF blue(nclx.color_primary_blue_x, nclx.color_primary_blue_y);
    switch (nclx.transfer_characteristics) {
    case heif_transfer_characteristic_ITU_R_BT_709_5:
    case heif_transfer_characteristic_ITU_R_BT_601_6:
    case heif_transfer_characteristic_ITU_R_BT_2020_2_10bit:
    case heif_transfer_characteristic_ITU_R_BT_2020_2_12bit:
        return srgbPrimaries ? QColorSpace(QColorSpace::Primaries::SRgb, bt709Light())
                             : QColorSpace(white, red, green, blue, bt709Light());
    case heif_transfer_characteristic_linear:
        return srgbPrimaries
                   ? QColorSpace(QColorSpace::Primaries::SRgb, QColorSpace::TransferFunction::Linear)
                   : QColorSpace(white, red, green, blue, QColorSpace::TransferFunction::Linear);
    case heif_transfer_characteristic_ITU_R_BT_470_6_System_M:
    case heif_transfer_characteristic_ITU_R_BT_470_6_System_B_G: {
        const float gamma =
            nclx.transfer_characteristics == heif_transfer_characteristic_ITU_R_BT_470_6_System_M ? 2.2f
                                                                                                  : 2.8f;
        return srgbPrimaries
                   ? QColorSpace(QColorSpace::Primaries::SRgb, QColorSpace::TransferFunction::Gamma, gamma)
                   : QColorSpace(white, red, green, blue, QColorSpace::TransferFunction::Gamma, gamma);
    }
    default:
        if (srgbPrimaries)
            return {};
        return QColorSpace(white, red, green, blue, QColorSpace::TransferFunction::SRgb);
    }
}

// Marks the picture's numbers as meant in the colour space the file describes: an ICC profile,
// or the nclx numbers of video coding.
void setColourDescription(QImage& image, const heif_image_handle* handle) {
    switch (heif_image_handle_get_color_profile_type(handle)) {
    case heif_color_profile_type_rICC:
    case heif_color_profile_type_prof: {
        QByteArray profile(qsizetype(heif_image_handle_get_raw_color_profile_size(handle)),
                           Qt::Uninitialized);
        if (!profile.isEmpty() &&
            heif_image_handle_get_raw_color_profile(handle, profile.data()).code == heif_error_Ok)
            setColourProfile(image, profile);
        break;
    }
    case heif_color_profile_type_nclx: {
        const Nclx nclx = nclxOf(heif_image_handle_get_nclx_color_profile, handle);
        if (!nclx)
            break;
        const QColorSpace space = nclxSpace(*nclx);
        if (space.isValid())
            image.setColorSpace(space);
        break;
    }
    default:
        break;
    }
}

// The most a coded picture's side exceeds the size it shows (HEVC pads to its largest blocks).
constexpr int kCodingPadding = 64;

using Context = std::unique_ptr<heif_context, ContextDeleter>;
using Handle = std::unique_ptr<heif_image_handle, HandleDeleter>;

// libheif asks to be set up once before it is used (its decoders registered); the read-ahead
// thread and the window's may come first. It stays set up while the program runs.
Context newContext() {
    static const bool ready = heif_init(nullptr).code == heif_error_Ok;
    return ready ? Context(heif_context_alloc()) : nullptr;
}

// The file's primary picture (the first of a sequence); the context has to outlive it. Only the
// boxes are read: nothing of the picture's size is allocated yet.
Handle primaryPicture(const Context& context, const QByteArray& bytes) {
    if (!context)
        return nullptr;
    // libheif's own limit is on each side: a long panorama within the memory budget is a picture
    // too, and the budget is checked on the area before the decode.
    heif_context_set_maximum_image_size_limit(context.get(), 65535);
    if (heif_context_read_from_memory_without_copy(context.get(), bytes.constData(), size_t(bytes.size()),
                                                   nullptr)
            .code != heif_error_Ok)
        return nullptr;
    heif_image_handle* handle = nullptr;
    if (heif_context_get_primary_image_handle(context.get(), &handle).code != heif_error_Ok)
        return nullptr;
    return Handle(handle);
}

// The file's own small copy of the picture (phones store one) when it is at least as large as
// the picture is shown in `target`: decoding it instead of the whole picture costs a fraction.
Handle thumbnailFor(const Handle& picture, QSize target) {
    if (!target.isValid())
        return nullptr;
    const QSize shown = PictureDecoder::fitInside(
        QSize(heif_image_handle_get_width(picture.get()), heif_image_handle_get_height(picture.get())), target);
    const int count = heif_image_handle_get_number_of_thumbnails(picture.get());
    if (count <= 0)
        return nullptr;
    std::vector<heif_item_id> ids(static_cast<size_t>(count));
    heif_image_handle_get_list_of_thumbnail_IDs(picture.get(), ids.data(), count);
    for (const heif_item_id id : ids) {
        heif_image_handle* raw = nullptr;
        if (heif_image_handle_get_thumbnail(picture.get(), id, &raw).code != heif_error_Ok)
            continue;
        Handle thumbnail(raw);
        const int width = heif_image_handle_get_width(thumbnail.get());
        const int height = heif_image_handle_get_height(thumbnail.get());
        // Only a copy of the same picture: its sides in the picture's proportions, within a pixel.
        const bool sameShape = std::abs(qint64(width) * shown.height() - qint64(height) * shown.width()) <=
                               qint64(std::max(shown.width(), shown.height()));
        if (sameShape && width >= shown.width() && height >= shown.height() && fitsMemoryBudget(width, height))
            return thumbnail;
    }
    return nullptr;
}

using Image = std::unique_ptr<heif_image, ImageDeleter>;

Image decoded(const Handle& handle, heif_colorspace colorspace, heif_chroma chroma) {
    const std::unique_ptr<heif_decoding_options, OptionsDeleter> options(heif_decoding_options_alloc());
    if (!options)
        return nullptr;
    options->ignore_transformations = 0; // irot, imir and clap applied: the picture comes upright
    options->convert_hdr_to_8bit = 1;    // 10- and 12-bit samples shown at 8 bits
    heif_image* image = nullptr;
    if (heif_decode_image(handle.get(), &image, colorspace, chroma, options.get()).code != heif_error_Ok)
        return nullptr;
    return Image(image);
}

bool allGrey(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qRed(row[x]) != qGreen(row[x]) || qGreen(row[x]) != qBlue(row[x]))
                return false;
    }
    return true;
}

// libheif gives a grey picture's samples to red, green and blue as they are coded, without
// stretching video range (16-235) to the full range: that is done here, for a picture that is
// coded grey in video range.
void stretchVideoRangeGrey(QImage& image, const Handle& handle) {
    if (image.hasAlphaChannel() || !allGrey(image))
        return;
    const Image native = decoded(handle, heif_colorspace_undefined, heif_chroma_undefined);
    if (!native || heif_image_get_colorspace(native.get()) != heif_colorspace_monochrome)
        return;
    const Nclx nclx = nclxOf(heif_image_get_nclx_color_profile, native.get());
    if (!nclx || nclx->full_range_flag)
        return;
    uchar stretched[256];
    for (int v = 0; v < 256; ++v)
        stretched[v] = uchar(std::clamp(int(std::lround((v - 16) * 255.0 / 219.0)), 0, 255));
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const uchar grey = stretched[qRed(row[x])];
            row[x] = qRgb(grey, grey, grey);
        }
    }
}

} // namespace

QImage decodeHeif(const QByteArray& bytes, QSize target) {
    const Context context = newContext();
    const Handle primary = primaryPicture(context, bytes);
    if (!primary)
        return {};
    // A picture made of tiles (as phones make them) has its tiles decoded side by side.
    heif_context_set_max_decoding_threads(context.get(), std::max(1, QThread::idealThreadCount()));
    const Handle thumbnail = thumbnailFor(primary, target);
    const Handle& handle = thumbnail ? thumbnail : primary;
    // The size as shown, after the file's turns and crop, and the size it is coded at.
    if (!fitsMemoryBudget(heif_image_handle_get_width(handle.get()),
                          heif_image_handle_get_height(handle.get())) ||
        !fitsMemoryBudget(heif_image_handle_get_ispe_width(handle.get()),
                          heif_image_handle_get_ispe_height(handle.get())))
        return {};

    // The coded stream may declare another size than the header (ispe) does, and libheif
    // allocates what the stream declares: no side may exceed the header's longest, with room for
    // the coding's padding of blocks.
    const int longestSide = std::max(heif_image_handle_get_ispe_width(handle.get()),
                                     heif_image_handle_get_ispe_height(handle.get()));
    heif_context_set_maximum_image_size_limit(context.get(), longestSide + kCodingPadding);

    const bool alpha = heif_image_handle_has_alpha_channel(handle.get());
    const Image picture = decoded(handle, heif_colorspace_RGB,
                                  alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB);
    if (!picture)
        return {};
    int stride = 0;
    const uint8_t* pixels = heif_image_get_plane_readonly(picture.get(), heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(picture.get(), heif_channel_interleaved);
    const int height = heif_image_get_height(picture.get(), heif_channel_interleaved);
    if (!pixels || !fitsMemoryBudget(width, height) ||
        heif_image_get_bits_per_pixel_range(picture.get(), heif_channel_interleaved) != 8)
        return {};
    const bool premultiplied = alpha && heif_image_handle_is_premultiplied_alpha(handle.get());
    const QImage::Format format = !alpha          ? QImage::Format_RGB888
                                  : premultiplied ? QImage::Format_RGBA8888_Premultiplied
                                                  : QImage::Format_RGBA8888;
    // The pixels belong to libheif's image: shrunk from there (libheif decodes only at full size)
    // or copied, into the picture's own memory before libheif's goes.
    const QImage full(pixels, width, height, stride, format);
    const QSize shown = PictureDecoder::fitInside(full.size(), target);
    QImage image =
        (shown == full.size() ? full : full.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation))
            .convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (image.isNull())
        return {};
    stretchVideoRangeGrey(image, handle);
    setColourDescription(image, handle.get());
    return image;
}

QSize heifSize(const QByteArray& bytes) {
    const Context context = newContext();
    const Handle handle = primaryPicture(context, bytes);
    if (!handle)
        return QSize();
    return QSize(heif_image_handle_get_width(handle.get()), heif_image_handle_get_height(handle.get()));
}

} // namespace PictureCodecs

const CodecFunctions* PICTURE_CODEC_MODULE_ENTRY() {
    static const CodecFunctions functions{&PictureCodecs::decodeHeif, &PictureCodecs::heifSize, nullptr, nullptr};
    return &functions;
}
