#include "library/pictures/ExifOrientation.h"
#include "library/pictures/CodecModule.h"
#include "library/pictures/PictureCodecs.h"
#include "library/pictures/PictureDecoder.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace PictureCodecs {

namespace {

// The file's bytes as libtiff reads them.
struct MemoryStream {
    const QByteArray& bytes;
    toff_t position = 0;
};

tmsize_t readStream(thandle_t handle, void* buffer, tmsize_t size) {
    auto* stream = static_cast<MemoryStream*>(handle);
    const toff_t available =
        toff_t(stream->bytes.size()) - std::min(stream->position, toff_t(stream->bytes.size()));
    const tmsize_t count = tmsize_t(std::min(toff_t(std::max<tmsize_t>(size, 0)), available));
    if (count == 0)
        return 0;
    std::memcpy(buffer, stream->bytes.constData() + stream->position, size_t(count));
    stream->position += toff_t(count);
    return count;
}

tmsize_t refuseWrite(thandle_t, void*, tmsize_t) {
    return -1;
}

toff_t seekStream(thandle_t handle, toff_t offset, int whence) {
    auto* stream = static_cast<MemoryStream*>(handle);
    switch (whence) {
    case SEEK_SET:
        stream->position = offset;
        break;
    case SEEK_CUR:
        stream->position += offset;
        break;
    case SEEK_END:
        stream->position = toff_t(stream->bytes.size()) + offset;
        break;
    default:
        return toff_t(-1);
    }
    return stream->position;
}

int closeStream(thandle_t) {
    return 0;
}

toff_t streamSize(thandle_t handle) {
    return toff_t(static_cast<MemoryStream*>(handle)->bytes.size());
}

// A damaged file is told by the result, not by text on the terminal.
int quiet(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

struct OptionsDeleter {
    void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};
struct TiffDeleter {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

// Opens the bytes at their first picture (page), allocating no more than the memory budget at once.
std::unique_ptr<TIFF, TiffDeleter> openTiff(MemoryStream* stream) {
    const std::unique_ptr<TIFFOpenOptions, OptionsDeleter> options(TIFFOpenOptionsAlloc());
    if (!options)
        return nullptr;
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), tmsize_t(PictureDecoder::kMemoryBudget));
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), quiet, nullptr);
    // "m": no mapping, the bytes are read through the stream.
    return std::unique_ptr<TIFF, TiffDeleter>(TIFFClientOpenExt("picture", "rm", stream, readStream,
                                                                refuseWrite, seekStream, closeStream,
                                                                streamSize, nullptr, nullptr, options.get()));
}

QSize sizeOf(TIFF* tiff) {
    uint32_t width = 0, height = 0;
    if (!TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width) ||
        !TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height) || width == 0 || height == 0 || width > INT_MAX ||
        height > INT_MAX)
        return QSize();
    return QSize(int(width), int(height));
}

struct RgbaImage {
    TIFFRGBAImage image{};
    bool begun = false;
    ~RgbaImage() {
        if (begun)
            TIFFRGBAImageEnd(&image);
    }
};

} // namespace

QImage decodeTiff(const QByteArray& bytes) {
    MemoryStream stream{bytes};
    const auto tiff = openTiff(&stream);
    if (!tiff)
        return {};
    const QSize size = sizeOf(tiff.get());
    if (!size.isValid() || !fitsMemoryBudget(size.width(), size.height()))
        return {};
    char message[1024] = {};
    RgbaImage rgba;
    // A strip or tile that does not read ends the decode: a damaged file gives no picture.
    if (!TIFFRGBAImageOK(tiff.get(), message) || !TIFFRGBAImageBegin(&rgba.image, tiff.get(), 1, message))
        return {};
    rgba.begun = true;
    // Read as stored, row 0 at the top; the Orientation tag (numbered as Exif's) is applied after.
    const int orientation = rgba.image.orientation;
    rgba.image.req_orientation = uint16_t(orientation);
    // libtiff gives 0xAABBGGRR words with alpha premultiplied; Qt keeps 0xAARRGGBB.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull() || !TIFFRGBAImageGet(&rgba.image, reinterpret_cast<uint32_t*>(image.bits()),
                                            uint32_t(size.width()), uint32_t(size.height())))
        return {};
    image =
        ExifOrientation::applied(image.rgbSwapped(), orientation >= 1 && orientation <= 8 ? orientation : 1);
    uint32_t profileSize = 0;
    void* profile = nullptr;
    if (TIFFGetField(tiff.get(), TIFFTAG_ICCPROFILE, &profileSize, &profile) && profile)
        setColourProfile(image, QByteArray(static_cast<const char*>(profile), qsizetype(profileSize)));
    return image;
}

QSize tiffSize(const QByteArray& bytes) {
    MemoryStream stream{bytes};
    const auto tiff = openTiff(&stream);
    return tiff ? sizeOf(tiff.get()) : QSize();
}

} // namespace PictureCodecs

const CodecFunctions* PICTURE_CODEC_MODULE_ENTRY() {
    // libtiff decodes at full size only.
    static const CodecFunctions functions{[](const QByteArray& bytes, QSize) { return PictureCodecs::decodeTiff(bytes); },
                                          &PictureCodecs::tiffSize, nullptr, nullptr};
    return &functions;
}
