#include "library/reading/PictureTextReader.h"

#include "library/files/LibraryLayout.h"
#include "library/pictures/ModuleLoading.h"
#include "library/reading/ReadingImage.h"
#include "library/reading/TextEngineModule.h"
#include "library/text/ErrorWording.h"

#include <algorithm>
#include <array>
#include <mutex>

namespace {

// How much surer (in the engine's confidence, 0-100) the traditional model must be of a reading
// to be taken over the simplified one: as sure of simplified characters, it reads them as their
// traditional forms.
constexpr double kSurerByAtLeast = 5;
// The second size a picture is read at.
constexpr double kSmallerBy = 0.6;
// A reading the engine is this sure of (on the whole) is not tried in another way.
constexpr double kSureEnough = 92;

// The engine module's functions, loaded once and kept; null when it cannot be loaded, with why.
const TextEngineFunctions* engineFunctions(QString* error) {
    static std::once_flag once;
    static const TextEngineFunctions* functions = nullptr;
    static QString loadError;
    std::call_once(once, [] {
        QString why;
        const auto entry = reinterpret_cast<const TextEngineFunctions* (*)()>(ModuleLoading::entryOf(
            QStringLiteral("libpicture-text-engine.so"), QT_STRINGIFY(PICTURE_TEXT_MODULE_ENTRY), &why));
        if (entry)
            functions = entry();
        else
            loadError =
                ErrorWording::withDetail(QStringLiteral("文字识别模块无法加载，图片中的文字不能读出。"), why);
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

std::optional<QList<RecognisedText::Line>> PictureTextReader::readAtItsBest(const QImage& grey, TextScript script,
                                                                           const std::function<bool()>& stop) {
    // The engine misses some captions at one size and reads them at another, and misses a short
    // caption that a page's analysis takes for no text; a plain ground is read as one block too.
    // Of the readings that give a description, the one the engine is surest of is taken; one it
    // is sure enough of ends the search.
    const QImage smaller = grey.scaled(grey.size() * kSmallerBy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const std::array<std::pair<const QImage*, TextLayout>, 3> ways{
        {{&grey, TextLayout::Page}, {&smaller, TextLayout::Page}, {&grey, TextLayout::Block}}};
    QList<RecognisedText::Line> best;
    double bestConfidence = -1;
    for (const auto& [image, layout] : ways) {
        if (layout == TextLayout::Block && !ReadingImage::isPlainGround(grey))
            break;
        const std::optional<QList<RecognisedText::Line>> lines =
            m_functions->recognise(m_engine, *image, script, layout, stop, kMostMilliseconds);
        if (!lines)
            return std::nullopt;
        const bool describes = !RecognisedText::descriptionOf(*lines, LibraryLayout::kMostDescriptionCharacters).isEmpty();
        const double confidence = describes ? RecognisedText::confidenceOf(*lines) : 0;
        if (confidence > bestConfidence) {
            best = *lines;
            bestConfidence = confidence;
        }
        if (confidence >= kSureEnough)
            break;
    }
    return best;
}

QString PictureTextReader::read(const QImage& picture, const std::function<bool()>& stop) {
    if (!m_engine || picture.isNull())
        return {};
    using Lines = QList<RecognisedText::Line>;
    QList<QImage> readings{ReadingImage::grey(picture)};
    // A caption in white letters over a photo is read apart; the reading with more sure text wins.
    if (std::optional<QImage> white = ReadingImage::whiteLetters(picture))
        readings.append(*std::move(white));
    // The reading in `script` with the most sure text; nothing when stopped.
    auto readIn = [&](TextScript script) -> std::optional<Lines> {
        Lines best;
        for (const QImage& reading : readings) {
            std::optional<Lines> lines = readAtItsBest(reading, script, stop);
            if (!lines)
                return std::nullopt;
            if (RecognisedText::weightOf(*lines) > RecognisedText::weightOf(best))
                best = *lines;
        }
        return best;
    };
    std::optional<Lines> best = readIn(TextScript::Simplified);
    if (!best)
        return {};
    // The other script's model is surer of its own characters, and unsure of the others'.
    if (RecognisedText::mayBeOtherScript(*best)) {
        const std::optional<Lines> traditional = readIn(TextScript::Traditional);
        if (!traditional)
            return {};
        if (RecognisedText::confidenceOf(*traditional) > RecognisedText::confidenceOf(*best) + kSurerByAtLeast)
            best = traditional;
    }
    return RecognisedText::descriptionOf(*best, LibraryLayout::kMostDescriptionCharacters);
}
