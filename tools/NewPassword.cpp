#include "NewPassword.h"

#include "library/store/StorePassword.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

// One line of standard input without its line end; nothing at the end of the input.
std::optional<std::string> readLine() {
    std::string line;
    for (int c; (c = std::fgetc(stdin)) != EOF;) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return line;
        }
        line.push_back(char(c));
    }
    return line.empty() ? std::nullopt : std::optional(line);
}

// Turns the terminal's echo off for as long as it lives.
class EchoOff {
  public:
    EchoOff() {
        m_restore = ::tcgetattr(STDIN_FILENO, &m_saved) == 0;
        if (m_restore) {
            termios quiet = m_saved;
            quiet.c_lflag &= ~tcflag_t(ECHO);
            quiet.c_lflag |= ECHONL;
            ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
        }
    }
    ~EchoOff() {
        if (m_restore)
            ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &m_saved);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

  private:
    termios m_saved{};
    bool m_restore = false;
};

// At most this many bytes of UTF-8: more than an environment setting carries safely.
constexpr qsizetype kMostPasswordBytes = 1024;

// Why a password could never be typed or set again, so that the library would be locked for good;
// empty when it can be used.
QString unusableBecause(const QString& password) {
    if (password.isEmpty())
        return QStringLiteral("the new password is empty");
    if (std::any_of(password.cbegin(), password.cend(),
                    [](QChar c) { return c.category() == QChar::Other_Control; }))
        return QStringLiteral(
            "the new password holds a control character (a line break, a tab, a NUL byte ...), "
            "which cannot be typed or set again");
    // Counted in place: a UTF-8 copy would be one more copy of the secret to wipe.
    qsizetype bytes = 0;
    for (const QChar c : password)
        bytes += c.unicode() < 0x80    ? 1
                 : c.unicode() < 0x800 ? 2
                 : c.isHighSurrogate() ? 4
                 : c.isLowSurrogate()  ? 0
                                       : 3;
    if (bytes > kMostPasswordBytes)
        return QStringLiteral("the new password is %1 bytes long; at most %2 bytes of UTF-8 can be set again")
            .arg(bytes)
            .arg(kMostPasswordBytes);
    return QString();
}

QString takePassword(std::string& line) {
    QString password = QString::fromUtf8(line.data(), qsizetype(line.size()));
    explicit_bzero(line.data(), line.size());
    return password;
}

} // namespace

std::optional<QString> readNewPassword(QTextStream& err) {
    const bool terminal = ::isatty(STDIN_FILENO);
    std::optional<std::string> first, second;
    if (terminal) {
        EchoOff quiet;
        err << "new password: " << Qt::flush;
        first = readLine();
        err << "new password again: " << Qt::flush;
        second = readLine();
    } else {
        first = readLine();
    }
    if (!first) {
        err << "picture-store: no new password was given; nothing changed" << Qt::endl;
        return std::nullopt;
    }
    QString password = takePassword(*first);
    if (second) {
        QString again = takePassword(*second);
        const bool same = again == password;
        wipePassword(again);
        if (!same) {
            wipePassword(password);
            err << "picture-store: the two passwords differ; nothing changed" << Qt::endl;
            return std::nullopt;
        }
    } else if (terminal) {
        wipePassword(password);
        err << "picture-store: the password was not given twice; nothing changed" << Qt::endl;
        return std::nullopt;
    }
    if (const QString problem = unusableBecause(password); !problem.isEmpty()) {
        wipePassword(password);
        err << "picture-store: " << problem << "; nothing changed" << Qt::endl;
        return std::nullopt;
    }
    return password;
}
