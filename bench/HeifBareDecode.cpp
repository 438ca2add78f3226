/*
 * Decodes the primary picture of a HEIF file held in memory and throws the pixels away, leaving
 * only the work and whether it succeeded.
 */
#include "HeifBareDecode.h"

#include <libheif/heif.h>

#include <memory>

bool decodeWithLibheif(const QByteArray& bytes) {
    const std::unique_ptr<heif_context, void (*)(heif_context*)> context(heif_context_alloc(),
                                                                         heif_context_free);
    heif_image_handle* handle = nullptr;
    // The context reads from the caller's bytes without a copy, so they must stay unchanged while
    // it lives; the handle is asked for only after a successful read.
    if (heif_context_read_from_memory_without_copy(context.get(), bytes.constData(), size_t(bytes.size()),
                                                   nullptr)
                .code != heif_error_Ok ||
        heif_context_get_primary_image_handle(context.get(), &handle).code != heif_error_Ok)
        return false;
    const std::unique_ptr<heif_image_handle, void (*)(const heif_image_handle*)> owned(
        handle, heif_image_handle_release);
    heif_image* image = nullptr;
    if (heif_decode_image(handle, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr).code !=
        heif_error_Ok)
        return false;
    heif_image_release(image);
    return true;
}
