#pragma once

#include "library/likeness/PictureLikeness.h"

#include <QList>
#include <QStringList>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

// Many pictures decoded on every core, each thread taking the next, for what a bulk add needs of
// them: their fingerprints, and the text in those that get no description of the user's. The
// threads start with the looking and end with it; whoever waits for them asks how far they got.
class PictureLooking {
  public:
    struct Looked {
        PictureLikeness::Fingerprint fingerprint;
        QString text; // empty when not asked for, or when the picture has none that can be read
    };

    // The picture files at `paths`; the text of those `readText` marks is read too.
    PictureLooking(const QStringList& paths, const QList<bool>& readText);
    // Stops the reading and waits for the pictures under way.
    ~PictureLooking();
    PictureLooking(const PictureLooking&) = delete;
    PictureLooking& operator=(const PictureLooking&) = delete;

    qsizetype toRead() const { return m_toRead; }
    qsizetype textsRead() const { return m_read; }
    bool isDone() const { return m_finished == m_workers.size(); }
    // From any thread: no more text is read (the reading under way stops); the fingerprints are
    // still made. The pictures not read by then get no text.
    void stopReading() { m_stopReading = true; }
    bool readingStopped() const { return m_stopReading; }

    // Once done: each picture's, in the order of `paths`.
    const std::vector<Looked>& looked() const { return m_looked; }
    // Once done: why no text could be read, when it could not.
    const QString& engineError() const { return m_engineError; }

  private:
    const QStringList m_paths;
    const QList<bool> m_readText;
    const qsizetype m_toRead;
    std::vector<Looked> m_looked;
    std::atomic<qsizetype> m_next = 0, m_read = 0;
    std::atomic<size_t> m_finished = 0;
    std::atomic<bool> m_stopReading = false;
    std::once_flag m_noEngine;
    QString m_engineError;
    std::vector<std::jthread> m_workers; // last: they end before what they use
};
