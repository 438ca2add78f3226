#pragma once

#include "library/pictures/PictureSource.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

// A picture's text read where nobody waits for it: on a thread of its own, which keeps one engine
// loaded and reads one picture after another, each decoded there within a budget of its own.
class TextReading {
  public:
    // Decodes `source` and reads its text on the reading thread; `done` is called there with the
    // description (empty for a picture without text, or one that cannot be read) and, when the
    // text engine or its language data could not be loaded, why not in the user's words; unless the
    // reading was abandoned before it ended.
    using Done = std::function<void(const QString& text, const QString& engineProblem)>;
    static std::shared_ptr<TextReading> start(const PictureSource& source, Done done);

    // From any thread: the reading stops where it is, or does not begin, and `done` is not called
    // once this returns (`done` runs with the reading locked, which this waits for).
    void abandon();
    bool isAbandoned() const { return m_abandoned || s_stopping; }

    // At the program's end: abandons every reading and gives the one under way `within` to stop;
    // false when it still runs.
    static bool stopAll(std::chrono::milliseconds within);

  private:
    std::mutex m_mutex;
    std::atomic<bool> m_abandoned = false;
    static inline std::atomic<bool> s_stopping = false;
};
