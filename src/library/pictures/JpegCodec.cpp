#include "library/pictures/ExifOrientation.h"
#include "library/pictures/PictureCodecs.h"
#include "library/pictures/PictureDecoder.h"

#include <QtEndian>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jerror.h>
#include <jpeglib.h>

namespace PictureCodecs {

namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void failDecoding(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// Scan data that is missing, cut short or skipped makes a damaged picture; other warnings
// (stray bytes between markers, say) still give the picture.
void onMessage(j_common_ptr info, int level) {
    if (level >= 0)
        return;
    switch (info->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_MUST_RESYNC:
    case JWRN_HUFF_BAD_CODE:
        failDecoding(info);
    default:
        break;
    }
}

// What the markers before the picture data say about how to show it.
struct Markers {
    int orientation = 1;
    QByteArray iccProfile;
};

void readMarkers(jpeg_decompress_struct* info, Markers* markers) {
    for (jpeg_saved_marker_ptr marker = info->marker_list; marker; marker = marker->next)
        if (marker->marker == JPEG_APP0 + 1 && marker->data_length >= 6 &&
            std::memcmp(marker->data, "Exif\0\0", 6) == 0) {
            markers->orientation = ExifOrientation::fromExif(QByteArray::fromRawData(
                reinterpret_cast<const char*>(marker->data), int(marker->data_length)));
            break;
        }
    JOCTET* profile = nullptr;
    unsigned int length = 0;
    if (jpeg_read_icc_profile(info, &profile, &length)) {
        markers->iccProfile = QByteArray(reinterpret_cast<const char*>(profile), qsizetype(length));
        std::free(profile);
    }
}

int scaleNumerator(JDIMENSION width, JDIMENSION height, QSize target) {
    if (!target.isValid())
        return 8;
    for (int num = 1; num < 8; ++num)
        if ((qint64(width) * num + 7) / 8 >= target.width() &&
            (qint64(height) * num + 7) / 8 >= target.height())
            return num;
    return 8;
}

void cmykToRgb(QImage& image, bool inverted) {
    for (int y = 0; y < image.height(); ++y) {
        auto* pixel = reinterpret_cast<uchar*>(image.scanLine(y));
        auto* out = reinterpret_cast<QRgb*>(pixel);
        for (int x = 0; x < image.width(); ++x, pixel += 4) {
            int c = pixel[0], m = pixel[1], yy = pixel[2], k = pixel[3];
            if (!inverted) {
                c = 255 - c, m = 255 - m, yy = 255 - yy, k = 255 - k;
            }
            out[x] = qRgb(c * k / 255, m * k / 255, yy * k / 255);
        }
    }
}

// Kept free of C++ objects with destructors, since the error path leaves it by longjmp.
bool decodeInto(jpeg_decompress_struct* info, ErrorManager* errors, const QByteArray& bytes, QSize target,
                QImage* image, Markers* markers) {
    info->err = jpeg_std_error(&errors->base);
    errors->base.error_exit = failDecoding;
    errors->base.emit_message = onMessage;
    jpeg_create_decompress(info);
    // Progressive files keep every coefficient of the whole picture: libjpeg refuses a file whose
    // work needs more than the budget instead of taking it.
    info->mem->max_memory_to_use = long(PictureDecoder::kMemoryBudget);
    if (setjmp(errors->jump)) {
        jpeg_destroy_decompress(info);
        return false;
    }
    jpeg_mem_src(info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_save_markers(info, JPEG_APP0 + 1, 0xFFFF); // Exif
    jpeg_save_markers(info, JPEG_APP0 + 2, 0xFFFF); // ICC profile
    jpeg_read_header(info, TRUE);
    readMarkers(info, markers);
    // The box is fitted by the turned picture: a picture turned on its side fills it crosswise.
    if (ExifOrientation::swapsSides(markers->orientation))
        target.transpose();
    const bool cmyk = info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK;
    info->out_color_space = cmyk ? JCS_CMYK : (Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRX : JCS_EXT_XRGB);
    info->scale_num = scaleNumerator(info->image_width, info->image_height, target);
    info->scale_denom = 8;
    jpeg_calc_output_dimensions(info);
    if (!fitsMemoryBudget(info->output_width, info->output_height)) {
        jpeg_destroy_decompress(info);
        return false;
    }
    jpeg_start_decompress(info);
    *image = QImage(int(info->output_width), int(info->output_height), QImage::Format_RGB32);
    if (image->isNull()) {
        jpeg_destroy_decompress(info);
        return false;
    }
    while (info->output_scanline < info->output_height) {
        if (info->output_scanline % kRowsBetweenBudgetChecks == 0 && budgetSpent()) {
            jpeg_destroy_decompress(info);
            return false;
        }
        JSAMPROW row = image->scanLine(int(info->output_scanline));
        jpeg_read_scanlines(info, &row, 1);
    }
    if (cmyk)
        cmykToRgb(*image, info->saw_Adobe_marker);
    jpeg_finish_decompress(info);
    jpeg_destroy_decompress(info);
    return true;
}

} // namespace

QImage decodeJpeg(const QByteArray& bytes, QSize target) {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    QImage image;
    Markers markers;
    if (!decodeInto(&info, &errors, bytes, target, &image, &markers))
        return QImage();
    // Turned on the small picture, after the scaled decode.
    image = ExifOrientation::applied(image, markers.orientation);
    setColourProfile(image, markers.iccProfile);
    return image;
}

} // namespace PictureCodecs
