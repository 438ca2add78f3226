#include "library/reading/PictureTextReader.h"

#include "library/files/LibraryLayout.h"
#include "library/pictures/CodecModule.h"
#include "library/reading/ReadingImage.h"
#include "library/reading/TextEngineModule.h"
#include "library/text/ErrorWording.h"

#include <QFile>

#include <algorithm>
#include <dlfcn.h>
#include <mutex>

namespace {

// The engine module's functions, loaded once and kept; null when it cannot be loaded, with why.
const TextEngineFunctions* engineFunctions(QString* error) {
    static std::once_flag once;
    static const TextEngineFunctions* functions = nullptr;
    static QString loadError;
    std::call_once(once, [] {
        const QByteArray path = QFile::encodeName(PictureCodecs::moduleFolder() + QStringLiteral("/libpicture-text-engine.so"));
        void* handle = ::dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
        const auto entry = handle ? reinterpret_cast<const TextEngineFunctions* (*)()>(
                                        ::dlsym(handle, QT_STRINGIFY(PICTURE_TEXT_MODULE_ENTRY)))
                                  : nullptr;
        if (entry)
            functions = entry();
        else
            loadError = ErrorWording::withDetail(QStringLiteral("文字识别模块无法加载，图片中的文字不能读出。"),
                                                 QString::fromLocal8Bit(::dlerror()));
    });
    *error = loadError;
    return functions;
}

} // namespace

PictureTextReader::PictureTextReader() {
    m_functions = engineFunctions(&m_error);
    if (m_functions)
        m_engine = m_functions->open(&m_error);
}

PictureTextReader::~PictureTextReader() {
    if (m_engine)
        m_functions->close(m_engine);
}

PictureTextReader& PictureTextReader::ofThisThread() {
    thread_local PictureTextReader reader;
    return reader;
}

QString PictureTextReader::read(const QImage& picture, const std::function<bool()>& stop) {
    if (!m_engine || picture.isNull())
        return {};
    using Lines = QList<RecognisedText::Line>;
    QList<QImage> readings{ReadingImage::grey(picture)};
    // A caption in white letters over a photo is read apart; the reading with more sure text wins.
    if (std::optional<QImage> white = ReadingImage::whiteLetters(picture))
        readings.append(*std::move(white));
    // A short caption alone on a small picture (a sticker's "晚安") may be missed as a line: one
    // that finds no text is read again as one block of text, which on a large picture would take
    // seconds of finding shapes in the photo.
    const bool small = std::max(picture.width(), picture.height()) < ReadingImage::kEnlargedBelow;
    Lines best;
    auto readIn = [&](TextScript script) {
        for (const QImage& reading : readings) {
            const std::optional<Lines> lines =
                m_functions->recognise(m_engine, reading, script, TextLayout::Column, stop, kMostMilliseconds);
            if (!lines)
                return false;
            if (RecognisedText::weightOf(*lines) > RecognisedText::weightOf(best))
                best = *lines;
        }
        if (small && RecognisedText::weightOf(best) == 0) {
            const std::optional<Lines> lines =
                m_functions->recognise(m_engine, readings.first(), script, TextLayout::Block, stop, kMostMilliseconds);
            if (!lines)
                return false;
            best = *lines;
        }
        return true;
    };
    if (!readIn(TextScript::Simplified))
        return {};
    if (RecognisedText::mayBeOtherScript(best) && !readIn(TextScript::Traditional))
        return {};
    return RecognisedText::descriptionOf(best, LibraryLayout::kMostDescriptionCharacters);
}
