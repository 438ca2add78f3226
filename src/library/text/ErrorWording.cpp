/*
 * Turns errno values and SQLite result codes into short phrases for the user, with the technical
 * text appended in marked brackets. Both translations end in withDetail, and takeDetails later
 * cuts those brackets out again. The two sides share the opening mark kDetailOpens and the
 * full-width closing bracket, so a change to either must be made in both.
 */
#include "library/text/ErrorWording.h"

#include <QStringList>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>

namespace ErrorWording {

namespace {

// Opens the brackets of the system's own text.
const QString kDetailOpens = QStringLiteral("（系统信息：");

// The user's words for a system error; empty when there are none better than the system's.
QString wordsForSystemError(int error) {
    switch (error) {
    case ENOENT:
        return QStringLiteral("文件不存在");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有权限");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("磁盘已满");
    case EROFS:
        return QStringLiteral("文件夹是只读的");
    case EIO:
        return QStringLiteral("读写出错，磁盘或文件可能已损坏");
    case EISDIR:
        return QStringLiteral("这是一个文件夹，不是文件");
    case ENOTDIR:
        return QStringLiteral("路径中有一段不是文件夹");
    case ENAMETOOLONG:
        return QStringLiteral("文件名太长");
    default:
        return QString();
    }
}

} // namespace

QString forSystemError(int error) {
    const QString detail = QString::fromLocal8Bit(std::strerror(error));
    const QString words = wordsForSystemError(error);
    return withDetail(words.isEmpty() ? QStringLiteral("操作失败") : words, detail);
}

QString forStoreError(int resultCode, int systemError, const QString& detail) {
    QString words;
    // The low byte of an extended code is its primary code: SQLITE_IOERR_WRITE is 778 (0x30A), and
    // 0x30A & 0xFF gives 10, SQLITE_IOERR.
    switch (resultCode & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        words = QStringLiteral("文件正被另一个程序使用");
        break;
    case SQLITE_FULL:
        words = QStringLiteral("磁盘已满");
        break;
    case SQLITE_READONLY:
        words = QStringLiteral("文件或其所在的文件夹是只读的");
        break;
    case SQLITE_PERM:
    case SQLITE_AUTH:
        words = QStringLiteral("没有权限");
        break;
    case SQLITE_CORRUPT:
        words = QStringLiteral("文件已损坏");
        break;
    case SQLITE_NOTADB:
        // An encrypted store read with the wrong password looks the same as a damaged one.
        words = QStringLiteral("密码错误或文件已损坏");
        break;
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
        // The system tells best why a file could not be opened, read or written.
        words = wordsForSystemError(systemError);
        // Reached with a system error of 0 or one that has no phrase of its own; the primary code
        // then picks the wording.
        if (words.isEmpty())
            words = (resultCode & 0xFF) == SQLITE_CANTOPEN ? QStringLiteral("无法打开文件")
                                                           : QStringLiteral("读写出错，磁盘或文件可能已损坏");
        break;
    default:
        words = QStringLiteral("操作失败");
        break;
    }
    return withDetail(words, detail);
}

QString withDetail(const QString& words, const QString& detail) {
    // A detail equal to the words would only say the same thing twice, so it is dropped like an
    // empty one.
    if (detail.isEmpty() || detail == words)
        return words;
    return words + kDetailOpens + detail + QStringLiteral("）");
}

QString takeDetails(QString& text) {
    QStringList details;
    // The search resumes at the same `at` because the removal below moves the following text
    // there; stepping past it could miss a mark directly behind.
    for (qsizetype at = text.indexOf(kDetailOpens); at >= 0; at = text.indexOf(kDetailOpens, at)) {
        const qsizetype from = at + kDetailOpens.size();
        const qsizetype closes = text.indexOf(QStringLiteral("）"), from);
        // An opening mark without its closing bracket stays in the text and ends the search.
        if (closes < 0)
            break;
        details.append(text.mid(from, closes - from));
        // The cut runs from the opening mark through the closing bracket, hence the +1:
        // "A（系统信息：x）B" becomes "AB" and gives "x".
        text.remove(at, closes + 1 - at);
    }
    return details.join(u'\n');
}

} // namespace ErrorWording
