#include "app/WindowOfLibrary.h"

#include "app/platform/X11Activation.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QWidget>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kAnswerWithinMs = 2000;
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

// Sends `ask` and a line end to the window that answers at `path`; true when it answered `answer`.
bool talk(const QString& path, const QByteArray& ask, const QByteArray& answer) {
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(kAnswerWithinMs))
        return false;
    socket.write(ask + '\n');
    if (!socket.waitForBytesWritten(kAnswerWithinMs))
        return false;
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(kAnswerWithinMs))
            return false;
    return socket.readLine() == answer;
}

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
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString path = socketPath(library);
    if (path.isEmpty() || !ownOrFree(path))
        return false;
    // The library's lock is held: a socket of that name is left from a window that ended without
    // closing it.
    QLocalServer::removeServer(path);
    if (!m_server->listen(path))
        return false;
    connect(m_server, &QLocalServer::newConnection, this, &WindowOfLibrary::answer);
    return true;
}

void WindowOfLibrary::answer() {
    while (QLocalSocket* asking = m_server->nextPendingConnection()) {
        connect(asking, &QLocalSocket::disconnected, asking, &QObject::deleteLater);
        connect(asking, &QLocalSocket::readyRead, this, [this, asking] {
            if (!asking->canReadLine())
                return;
            const QByteArray line = asking->readLine().chopped(1);
            const QList<QByteArray> words = line.split(' ');
            for (const Command command : {Command::Next, Command::Previous, Command::Pick}) {
                const bool withToken = command == Command::Pick && words.size() == 2;
                if (words[0] != wordOf(command) || (words.size() > 1 && !withToken))
                    continue;
                asking->write(kDone);
                asking->flush();
                asking->disconnectFromServer();
                if (command == Command::Pick)
                    emit pickAsked(withToken ? QByteArray::fromBase64(words[1]) : QByteArray());
                else
                    emit stepAsked(command == Command::Next);
                return;
            }
            if (words[0] != kAsk || words.size() > 2) {
                asking->disconnectFromServer();
                return;
            }
            bringToFront(m_window);
            asking->write(kShown);
            asking->flush();
            asking->disconnectFromServer();
            // Offered once the second start has its answer: the offer may ask the user first.
            if (words.size() == 2)
                QMetaObject::invokeMethod(
                    this,
                    [this, path = QFile::decodeName(QByteArray::fromBase64(words[1]))] {
                        emit picturesOffered(path);
                    },
                    Qt::QueuedConnection);
        });
    }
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
