#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Whole-file operations the program needs; every one reports failure instead of throwing.
namespace FileOps {

// Files larger than this are not read: no picture or profile of a library comes near it.
inline constexpr qint64 kReadLimit = qint64(256) << 20;

// The whole content of a regular file (links followed) of at most kReadLimit bytes; empty, with
// the reason in `error`, for anything else. A device, a pipe or a socket is refused without
// waiting for it.
QByteArray readWholeFile(const QString& path, QString* error = nullptr);

// The first `most` bytes of such a file (all of a shorter one), refused as readWholeFile refuses.
QByteArray readFileStart(const QString& path, qint64 most, QString* error = nullptr);

// Is called with the path of every file readWholeFile is asked for, on the thread that asks, until
// replaced (null calls nothing): how a test learns which files a view reads, and when.
void setReadObserver(std::function<void(const QString& path)> observer);

// Whether a write reaches the disk before the call returns, or is left to one flush of many
// (flushFileSystemOf, flushFolder) that follows.
enum class Flush { Now, Later };

// Copies `from` to `to`, replacing `to`; a new `to` is the user's alone (kOwnerOnly).
bool copyFile(const QString& from, const QString& to, QString* error = nullptr, Flush flush = Flush::Now);

bool deleteFile(const QString& path);

// Moves `from` to `to` in one step, replacing `to`; with Flush::Now the move survives a power cut
// when the call returns.
bool moveReplacing(const QString& from, const QString& to, QString* error = nullptr,
                   Flush flush = Flush::Now);

// A descriptor of `folder` itself (closed on exec), for flushing or locking it; -1 with errno set
// when it cannot be opened. The caller closes it.
int openFolder(const QString& folder);

// Writes everything written so far to the file system that holds `folder` to the disk.
bool flushFileSystemOf(const QString& folder, QString* error = nullptr);

// Makes the renames done inside `folder` survive a power cut.
void flushFolder(const QString& folder);

// Writes a whole file so that a crash at any moment leaves either the old or the new content; the
// file is the user's alone (kOwnerOnly).
bool writeFileAtomically(const QString& path, const QByteArray& content, QString* error = nullptr);

// Permission bits (as 0600) whatever the umask says.
using Mode = unsigned;
inline constexpr Mode kOwnerOnly = 0600;
inline constexpr Mode kOwnerOnlyFolder = 0700;

// Makes the new, empty file `path` with exactly `mode`; fails when it exists.
bool createEmptyFile(const QString& path, Mode mode, QString* error = nullptr);

// The permission bits of an existing file; none when it cannot be looked at.
std::optional<Mode> modeOf(const QString& path);

// Makes the folder `path` with exactly `mode` when it is missing (its parents as usual); an
// existing folder keeps its own.
bool makeFolder(const QString& path, Mode mode, QString* error = nullptr);

// Why `path` cannot be looked up: 0 when it is there, ENOENT when it is not, EACCES when a folder
// on its way may not be read, and so on.
int lookUpError(const QString& path);

// Whether `path` is a regular file itself, not a link to one. The programs never make links in a
// library: a link in the data folder counts as a missing picture, so that no outside file is
// shown, exported or archived as the library's.
bool isFileNotLink(const QString& path);

// What tells one content of a file from another without reading it: a file rewritten or replaced
// has another size, modification time, change time or inode. The change time is there because no
// user-level call can set it back: a file rewritten in place with its size and modification time
// kept is still told apart.
struct FileStamp {
    qint64 size = -1;
    qint64 modifiedNs = -1;
    qint64 changedNs = -1;
    quint64 inode = 0;
    bool operator==(const FileStamp&) const = default;
    // "size:modified:changed:inode", as stamps are kept in the store and the settings.
    QString text() const;
};

// The stamp of a regular file that is no link (as isFileNotLink); none for anything else.
std::optional<FileStamp> stampOf(const QString& path);

// Names of the non-folder entries directly inside `folder`, hidden files included.
QStringList listFiles(const QString& folder);

// Names of the hidden (dot) non-folder entries directly inside `folder`. Only the folder's own
// entries are read, so a folder of many pictures costs no look at each of them.
QStringList listHiddenFiles(const QString& folder);

} // namespace FileOps
