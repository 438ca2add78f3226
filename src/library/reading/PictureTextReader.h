#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <optional>

#include "library/reading/TextEngineModule.h"

// Reads the text in a picture (Chinese, simplified and traditional, and English), on this machine
// only. An engine is slow to load (about half a second) and belongs to one thread at a time: a
// thread that reads many pictures keeps one reader.
class PictureTextReader {
  public:
    PictureTextReader();
    ~PictureTextReader();
    PictureTextReader(const PictureTextReader&) = delete;
    PictureTextReader& operator=(const PictureTextReader&) = delete;

    // Whether the engine and its language data loaded; why not, in the user's words, when not.
    bool isReady() const { return m_engine != nullptr; }
    const QString& error() const { return m_error; }

    // The text of `picture` (decoded upright) as a description: empty when it has none the engine
    // is sure of, when it is not ready, or when `stop` says so (asked now and then) or the reading
    // runs out of time.
    QString read(const QImage& picture, const std::function<bool()>& stop = {});

    // The longest one reading of one picture may take.
    static constexpr int kMostMilliseconds = 15000;

    // This thread's reader, loaded at its first use and kept for the thread's life.
    static PictureTextReader& ofThisThread();

  private:
    // The reading of one grey picture in one script: at its size, smaller, as one block.
    std::optional<QList<RecognisedText::Line>> readAtItsBest(const QImage& grey, TextScript script,
                                                             const std::function<bool()>& stop);

    const TextEngineFunctions* m_functions = nullptr;
    void* m_engine = nullptr;
    QString m_error;
};
