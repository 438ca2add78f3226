#include "library/reading/TextEngineModule.h"

#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

#include <leptonica/allheaders.h>

#include <algorithm>
#include <memory>
#include <mutex>

// The text engine's module: Tesseract's LSTM engine with Debian's language data.
namespace {

// One engine per script: read together, the traditional model takes simplified characters for
// their traditional forms. The traditional one is loaded when first asked for.
struct Engines {
    std::unique_ptr<tesseract::TessBaseAPI> simplified;
    std::unique_ptr<tesseract::TessBaseAPI> traditional;
    bool traditionalFailed = false;
};

std::unique_ptr<tesseract::TessBaseAPI> loaded(const char* languages) {
    auto engine = std::make_unique<tesseract::TessBaseAPI>();
    // The engine's own remarks (on resolution, on its data) are not the user's concern.
    engine->SetVariable("debug_file", "/dev/null");
    if (engine->Init(nullptr, languages, tesseract::OEM_LSTM_ONLY) != 0)
        return nullptr;
    return engine;
}

void* open(QString* error) {
    // Leptonica, which prepares the picture for the engine, remarks on the error output on boxes
    // of a small picture's threshold that fall outside it; like the engine's own, those remarks
    // are not the user's concern.
    static std::once_flag quiet;
    std::call_once(quiet, [] { setMsgSeverity(L_SEVERITY_NONE); });
    auto engines = std::make_unique<Engines>();
    engines->simplified = loaded("chi_sim+eng");
    if (!engines->simplified) {
        *error = QStringLiteral("文字识别的语言数据没有找到，图片中的文字不能读出。"
                                "请安装 tesseract-ocr-chi-sim、tesseract-ocr-chi-tra 和 tesseract-ocr-eng。");
        return nullptr;
    }
    return engines.release();
}

void close(void* engines) {
    delete static_cast<Engines*>(engines);
}

tesseract::TessBaseAPI* engineFor(Engines& engines, TextScript script) {
    if (script == TextScript::Simplified)
        return engines.simplified.get();
    if (!engines.traditional && !engines.traditionalFailed) {
        engines.traditional = loaded("chi_tra+eng");
        engines.traditionalFailed = !engines.traditional;
    }
    return engines.traditional.get();
}

// The thinnest picture read with Sauvola's threshold; this engine's window fails under 7 pixels.
constexpr int kThinnestForNearbyThreshold = 16;

// The words the engine recognised last, line by line.
QList<RecognisedText::Line> linesOf(tesseract::TessBaseAPI& engine) {
    QList<RecognisedText::Line> lines;
    std::unique_ptr<tesseract::ResultIterator> words(engine.GetIterator());
    if (!words || words->Empty(tesseract::RIL_WORD))
        return lines;
    do {
        if (lines.isEmpty() || words->IsAtBeginningOf(tesseract::RIL_TEXTLINE))
            lines.append(RecognisedText::Line());
        const std::unique_ptr<char[]> text(words->GetUTF8Text(tesseract::RIL_WORD));
        if (text)
            lines.back().append(RecognisedText::Word{QString::fromUtf8(text.get()), words->Confidence(tesseract::RIL_WORD)});
    } while (words->Next(tesseract::RIL_WORD));
    return lines;
}

std::optional<QList<RecognisedText::Line>> recognise(void* opened, const QImage& grey, TextScript script,
                                                     TextLayout layout, const std::function<bool()>& stop,
                                                     int milliseconds) {
    tesseract::TessBaseAPI* found = engineFor(*static_cast<Engines*>(opened), script);
    if (!found)
        return std::nullopt;
    tesseract::TessBaseAPI& engine = *found;
    engine.SetPageSegMode(layout == TextLayout::Page ? tesseract::PSM_AUTO : tesseract::PSM_SINGLE_BLOCK);
    // Letters are told from their ground near them (Sauvola's threshold), not by one threshold for
    // the whole picture: on a ground going from light to dark, that one cuts through the letters.
    // Its window needs a few pixels each way: this engine fails a picture thinner than that (and
    // keeps what it had made of it), so a strip is thresholded as a whole.
    engine.SetVariable("thresholding_method",
                       std::min(grey.width(), grey.height()) >= kThinnestForNearbyThreshold ? "2" : "0");
    engine.SetImage(grey.constBits(), grey.width(), grey.height(), 1, int(grey.bytesPerLine()));
    // Screen pictures carry no resolution; the engine wants one to size what it looks for.
    engine.SetSourceResolution(96);
    tesseract::ETEXT_DESC monitor;
    monitor.cancel_this = const_cast<std::function<bool()>*>(&stop);
    monitor.cancel = [](void* asked, int) {
        const auto& stop = *static_cast<const std::function<bool()>*>(asked);
        return stop && stop();
    };
    monitor.set_deadline_msecs(milliseconds);
    std::optional<QList<RecognisedText::Line>> lines;
    if (engine.Recognize(&monitor) == 0 && !monitor.deadline_exceeded() && !(stop && stop()))
        lines = linesOf(engine);
    engine.Clear();
    return lines;
}

constexpr TextEngineFunctions kFunctions{open, close, recognise};

} // namespace

const TextEngineFunctions* PICTURE_TEXT_MODULE_ENTRY() {
    return &kFunctions;
}
