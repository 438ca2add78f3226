#include "app/WindowOfLibrary.h"

#include "app/platform/X11Activation.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr int kAnswerWithinMs = 2000;
// Starts and commands that may wait to be taken at once.
constexpr int kAskersWaiting = 8;
// How long a start waits when it cannot be taken at all.
constexpr int kTakeAgainAfterMs = 200;
// Far longer than any ask (a path in Base64): an asker that sends more is not listened to.
constexpr qsizetype kLongestAsk = 64 * 1024;
// "show\n", or "show " and the path of the pictures to offer, in Base64 (a path may hold any
// byte but NUL), and "\n"; answered "shown\n". Or a command, "next\n", "previous\n" or
// "pick\n" ("pick " and an activation token in Base64 when the command was given one), answered
// "done\n".
const QByteArray kAsk = "show";
const QByteArray kShown = "shown\n";
const QByteArray kDone = "done\n";

QByteArray wordOf(WindowOfLibrary::Command command) {
    switch (command) {
    case WindowOfLibrary::Command::Next:
        return "next";
    case WindowOfLibrary::Command::Previous:
        return "previous";
    case WindowOfLibrary::Command::Pick:
        break;
    }
    return "pick";
}

// The address of the socket at `path`; none when the path is too long for one.
std::optional<sockaddr_un> addressOf(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (size_t(name.size()) >= sizeof address.sun_path)
        return std::nullopt;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    return address;
}

bool sendAll(int socket, const QByteArray& bytes) {
    for (qsizetype sent = 0; sent < bytes.size();) {
        const ssize_t n = ::send(socket, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

// Sends `ask` and a line end to the window that answers at `path`; true when it answered `answer`.
// Each of connecting, sending and hearing the answer gives up after kAnswerWithinMs.
bool talk(const QString& path, const QByteArray& ask, const QByteArray& answer) {
    const std::optional<sockaddr_un> address = addressOf(path);
    const Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!address || !socket.valid())
        return false;
    const timeval within{kAnswerWithinMs / 1000, kAnswerWithinMs % 1000 * 1000};
    ::setsockopt(socket.get(), SOL_SOCKET, SO_RCVTIMEO, &within, sizeof within);
    ::setsockopt(socket.get(), SOL_SOCKET, SO_SNDTIMEO, &within, sizeof within);
    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
        !sendAll(socket.get(), ask + '\n'))
        return false;
    QByteArray reply;
    char bytes[64];
    while (!reply.contains('\n') && reply.size() <= answer.size()) {
        const ssize_t n = ::recv(socket.get(), bytes, sizeof bytes, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        reply.append(bytes, n);
    }
    return reply == answer;
}

// A start or a command that connected, heard until its line is whole.
class Asker : public QObject {
  public:
    Asker(Descriptor socket, QObject* parent)
        : QObject(parent), m_socket(std::move(socket)), m_readable(m_socket.get(), QSocketNotifier::Read) {}
    int socket() const { return m_socket.get(); }
    QSocketNotifier& readable() { return m_readable; }
    QByteArray heard;

  private:
    Descriptor m_socket; // closed after the notifier that watches it is gone
    QSocketNotifier m_readable;
};

// Whether whatever stands at `path` is the user's own (or nothing stands there). Another user's
// socket is never talked to nor taken away, and the start says so.
bool ownOrFree(const QString& path) {
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0 || status.st_uid == ::getuid())
        return true;
    std::fprintf(stderr, "picture-manager: %s belongs to another user; it is not used\n",
                 QFile::encodeName(path).constData());
    return false;
}

} // namespace

bool WindowOfLibrary::answerFor(QWidget* window, const QString& library) {
    m_window = window;
    const QString path = socketPath(library);
    const std::optional<sockaddr_un> address = addressOf(path);
    if (path.isEmpty() || !address || !ownOrFree(path))
        return false;
    Descriptor listening(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!listening.valid())
        return false;
    // The library's lock is held: a socket of that name is left from a window that ended without
    // closing it.
    const QByteArray name = QFile::encodeName(path);
    ::unlink(name.constData());
    // In the user's own runtime folder, and for the user alone besides.
    if (::bind(listening.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0)
        return false;
    if (::chmod(name.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(listening.get(), kAskersWaiting) != 0) {
        ::unlink(name.constData());
        return false;
    }
    m_path = path;
    m_listening = std::move(listening);
    m_askersWaiting = new QSocketNotifier(m_listening->get(), QSocketNotifier::Read, this);
    connect(m_askersWaiting, &QSocketNotifier::activated, this, &WindowOfLibrary::takeAskers);
    return true;
}

WindowOfLibrary::~WindowOfLibrary() {
    // Every notifier goes before the socket it watches.
    qDeleteAll(findChildren<QObject*>(Qt::FindDirectChildrenOnly));
    if (m_listening)
        ::unlink(QFile::encodeName(m_path).constData());
}

void WindowOfLibrary::takeAskers() {
    for (;;) {
        Descriptor socket(::accept4(m_listening->get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        if (!socket.valid()) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) {
                // None can be taken now (the program is out of descriptors, say): the socket stays
                // readable, and is looked at again in a while rather than at once, again and again.
                m_askersWaiting->setEnabled(false);
                QTimer::singleShot(kTakeAgainAfterMs, m_askersWaiting, [this] { m_askersWaiting->setEnabled(true); });
            }
            return;
        }
        auto* asker = new Asker(std::move(socket), this);
        connect(&asker->readable(), &QSocketNotifier::activated, asker, [this, asker] {
            char bytes[4096];
            ssize_t n;
            while ((n = ::recv(asker->socket(), bytes, sizeof bytes, 0)) > 0 && asker->heard.size() <= kLongestAsk)
                asker->heard.append(bytes, n);
            const qsizetype end = asker->heard.indexOf('\n');
            const bool waitForMore = end < 0 && n < 0 && (errno == EAGAIN || errno == EINTR) &&
                                     asker->heard.size() <= kLongestAsk;
            if (waitForMore)
                return;
            // A whole line is answered once; anything else (an asker gone, too long an ask) is not.
            if (end >= 0)
                answer(asker->socket(), asker->heard.left(end));
            asker->readable().setEnabled(false);
            asker->deleteLater();
        });
    }
}

void WindowOfLibrary::answer(int asker, const QByteArray& line) {
    const QList<QByteArray> words = line.split(' ');
    for (const Command command : {Command::Next, Command::Previous, Command::Pick}) {
        const bool withToken = command == Command::Pick && words.size() == 2;
        if (words[0] != wordOf(command) || (words.size() > 1 && !withToken))
            continue;
        sendAll(asker, kDone);
        if (command == Command::Pick)
            emit pickAsked(withToken ? QByteArray::fromBase64(words[1]) : QByteArray());
        else
            emit stepAsked(command == Command::Next);
        return;
    }
    if (words[0] != kAsk || words.size() > 2)
        return;
    bringToFront(m_window);
    sendAll(asker, kShown);
    // Offered once the second start has its answer: the offer may ask the user first.
    if (words.size() == 2)
        QMetaObject::invokeMethod(
            this,
            [this, path = QFile::decodeName(QByteArray::fromBase64(words[1]))] { emit picturesOffered(path); },
            Qt::QueuedConnection);
}

bool WindowOfLibrary::bringForward(const QString& library, const QString& picturesToOffer) {
    const QString path = socketPath(library);
    if (path.isEmpty() || !ownOrFree(path))
        return false;
    QByteArray ask = kAsk;
    if (!picturesToOffer.isEmpty())
        ask += ' ' + QFile::encodeName(QFileInfo(picturesToOffer).absoluteFilePath()).toBase64();
    return talk(path, ask, kShown);
}

bool WindowOfLibrary::ask(const QString& library, Command command, const QByteArray& activationToken) {
    const QString path = socketPath(library);
    QByteArray ask = wordOf(command);
    if (command == Command::Pick && !activationToken.isEmpty())
        ask += ' ' + activationToken.toBase64();
    return !path.isEmpty() && ownOrFree(path) && QFileInfo::exists(path) && talk(path, ask, kDone);
}

// The same for every start on the same folder by the same user, whatever path named it; in the
// user's own runtime folder ($XDG_RUNTIME_DIR, or the private folder Qt makes for the user when it
// is not set), which no other user can write: another user cannot put a socket there first. None
// when there is no such folder.
QString WindowOfLibrary::socketPath(const QString& library) {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        return {};
    QString folder = QFileInfo(library).canonicalFilePath();
    if (folder.isEmpty())
        folder = QDir::cleanPath(QFileInfo(library).absoluteFilePath());
    const QByteArray hash =
        QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    return runtime + QStringLiteral("/picture-manager-") + QString::fromLatin1(hash);
}
