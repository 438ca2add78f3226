#include "library/pictures/CodecModule.h"
#include "library/pictures/ModuleLoading.h"
#include "library/pictures/PictureAnimation.h"
#include "library/pictures/PictureCodecs.h"

#include <array>
#include <cstdio>
#include <mutex>

// PictureCodecs' functions for the types whose decoders are modules: each loads its module the
// first time it is called, on whatever thread that is.
namespace PictureCodecs {

namespace {

// The values index kModuleFiles and the array of loaded modules, so the order here and the order
// of the file names have to agree.
enum class Module { Webp, Heif, Tiff, Jxl };

constexpr std::array<const char*, 4> kModuleFiles{"libpicture-codec-webp.so", "libpicture-codec-heif.so",
                                                  "libpicture-codec-tiff.so", "libpicture-codec-jxl.so"};

} // namespace

namespace {

struct LoadedModule {
    std::once_flag once;
    const CodecFunctions* functions = nullptr;
};

// The module's functions; null, said once on the error output, when it cannot be loaded: its
// pictures are then not shown, and everything else works.
const CodecFunctions* functionsOf(Module module) {
    static std::array<LoadedModule, kModuleFiles.size()> modules;
    LoadedModule& loaded = modules[size_t(module)];
    std::call_once(loaded.once, [&loaded, file = kModuleFiles[size_t(module)]] {
        // Kept loaded while the program runs: its pictures and animations may be anywhere.
        QString why;
        const auto entry = reinterpret_cast<const CodecFunctions* (*)()>(
            ModuleLoading::entryOf(QLatin1StringView(file), QT_STRINGIFY(PICTURE_CODEC_MODULE_ENTRY), &why));
        if (!entry) {
            std::fprintf(stderr, "The decoder module %s\n", qPrintable(why));
            return;
        }
        loaded.functions = entry();
    });
    return loaded.functions;
}

QImage decodeWith(Module module, const QByteArray& bytes, QSize target) {
    const CodecFunctions* functions = functionsOf(module);
    return functions ? functions->decode(bytes, target) : QImage();
}

QSize sizeWith(Module module, const QByteArray& bytes) {
    const CodecFunctions* functions = functionsOf(module);
    return functions ? functions->size(bytes) : QSize();
}

} // namespace

QImage decodeWebp(const QByteArray& bytes, QSize target) {
    return decodeWith(Module::Webp, bytes, target);
}

// The table's two animation entries may be null, as in the HEIF module; they are called for WebP
// alone.
std::unique_ptr<PictureAnimation> webpAnimation(const QByteArray& bytes) {
    const CodecFunctions* functions = functionsOf(Module::Webp);
    return functions ? functions->animation(bytes) : nullptr;
}

bool webpIsAnimated(const QByteArray& bytes) {
    const CodecFunctions* functions = functionsOf(Module::Webp);
    return functions && functions->isAnimated(bytes);
}

QImage decodeHeif(const QByteArray& bytes, QSize target) {
    return decodeWith(Module::Heif, bytes, target);
}

// The invalid size asks the module for the picture at its full size.
QImage decodeTiff(const QByteArray& bytes) {
    return decodeWith(Module::Tiff, bytes, QSize());
}

QImage decodeJxl(const QByteArray& bytes) {
    return decodeWith(Module::Jxl, bytes, QSize());
}

QSize webpSize(const QByteArray& bytes) {
    return sizeWith(Module::Webp, bytes);
}

QSize heifSize(const QByteArray& bytes) {
    return sizeWith(Module::Heif, bytes);
}

QSize tiffSize(const QByteArray& bytes) {
    return sizeWith(Module::Tiff, bytes);
}

QSize jxlSize(const QByteArray& bytes) {
    return sizeWith(Module::Jxl, bytes);
}

} // namespace PictureCodecs
