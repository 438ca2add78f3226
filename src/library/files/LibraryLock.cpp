/*
 * Holds an exclusive lock on a library folder through an open descriptor of the folder itself. The
 * lock lasts until that descriptor is closed, by the destructor or a later acquire(), so it also
 * ends with the process.
 */
#include "library/files/LibraryLock.h"

#include "library/files/FileOps.h"
#include "library/text/ErrorWording.h"

#include <cerrno>
#include <sys/file.h>
#include <unistd.h>

LibraryLock::~LibraryLock() {
    if (m_fd >= 0)
        ::close(m_fd);
}

LibraryLock::Result LibraryLock::acquire(const QString& folder, QString* error) {
    const int fd = FileOps::openFolder(folder);
    if (fd < 0) {
        *error = QStringLiteral("无法打开图库文件夹 ") + folder + QStringLiteral("：") +
                 ErrorWording::forSystemError(errno);
        return Result::Failed;
    }
    // An open file description of its own, so the store's record locks never meet this one.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // close() may change errno, which decides between InUse and Failed.
        const int reason = errno;
        ::close(fd);
        if (reason == EWOULDBLOCK) {
            *error = QStringLiteral("图库正被另一个程序使用（图片管理器或 picture-store）：") + folder;
            return Result::InUse;
        }
        *error = QStringLiteral("无法锁定图库文件夹 ") + folder + QStringLiteral("：") +
                 ErrorWording::forSystemError(reason);
        return Result::Failed;
    }
    // The former lock is dropped only once the new one is held, so a failed acquire() keeps it.
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
    return Result::Held;
}
