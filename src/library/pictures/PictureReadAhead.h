#pragma once

#include "library/files/FileOps.h"
#include "library/pictures/PictureDecoder.h"

#include <QString>
#include <QStringList>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// Pictures decoded before they are asked for: while the user looks at one picture, the ones a step
// would show next are read and decoded, at the size they will be shown, on a worker thread of low
// priority. Only the small, decoded pictures are kept, not the files' bytes. A picture is handed
// out only for the file it was decoded from (the same stamp), so a file rewritten or replaced since
// is decoded again, never shown as it was.
class PictureReadAhead {
  public:
    PictureReadAhead();
    ~PictureReadAhead();
    PictureReadAhead(const PictureReadAhead&) = delete;
    PictureReadAhead& operator=(const PictureReadAhead&) = delete;

    // The picture of `path` decoded for `box` when it was read ahead from the file as `stamp`
    // tells it; a decode of it under way is waited for. None otherwise.
    std::optional<PictureDecoder::Picture> take(const QString& path, QSize box,
                                                const FileOps::FileStamp& stamp);

    // `shown` is on show now and `ahead` (in order) may be next: the worker decodes those of `ahead`
    // it has not yet decoded for `box`; every other picture it holds is dropped.
    void want(const QString& shown, const QStringList& ahead, QSize box);

  private:
    struct Decoded {
        QString path;
        QSize box;
        std::optional<FileOps::FileStamp> stamp; // none: there was no picture file to read
        PictureDecoder::Picture picture;
    };

    void work(const std::stop_token& stop);
    // The first of m_ahead not yet decoded for m_box; empty when none is left.
    QString nextToDecode() const;
    const Decoded* find(const QString& path, QSize box) const;

    std::mutex m_mutex;
    std::condition_variable_any m_changed;
    QString m_shown;
    QStringList m_ahead;
    QSize m_box;
    std::vector<Decoded> m_decoded;
    // The decode under way, if any.
    QString m_decodingPath;
    QSize m_decodingBox;
    // Last: stopped and joined before the members it works on go.
    std::jthread m_worker;
};
