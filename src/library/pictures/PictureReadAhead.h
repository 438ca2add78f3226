#pragma once

#include "library/files/FileOps.h"
#include "library/pictures/DecodeJob.h"

#include <QString>
#include <QStringList>

#include <memory>

// Pictures decoded before they are asked for: while the user looks at one picture, the ones a step
// would show next are read and decoded, at the size they will be shown, on worker threads: the
// first of them at the usual priority, the others at a low one. Only the small, decoded pictures are kept, not the files' bytes. A picture is handed
// out only for the file it was decoded from (the same stamp, taken before the file is read), so a
// file rewritten or replaced since is decoded again, never shown as it was. Nothing waits for the
// worker: not a step, and not the end of the read-ahead, which abandons the decode under way.
class PictureReadAhead {
  public:
    PictureReadAhead();
    ~PictureReadAhead();
    PictureReadAhead(const PictureReadAhead&) = delete;
    PictureReadAhead& operator=(const PictureReadAhead&) = delete;

    // The decode of `path` for `box` from the file as `stamp` tells it, done or under way; null
    // when there is none.
    std::shared_ptr<DecodeJob> take(const QString& path, QSize box, const FileOps::FileStamp& stamp);

    // `shown` is on show now and `ahead` (in order) may be next: the worker decodes those of `ahead`
    // it has not yet decoded for `box`; every other picture it holds is dropped, and a decode of one
    // of them under way is abandoned.
    void want(const QString& shown, const QStringList& ahead, QSize box);

  private:
    struct Shared;
    enum class Lane { Next, Others };
    static void work(const std::shared_ptr<Shared>& shared, Lane lane);

    // Shared with the workers, which outlive the read-ahead while it ends a decode that cannot be
    // stopped at once.
    std::shared_ptr<Shared> m_shared;
};
