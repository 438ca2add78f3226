#include "app/WindowOfLibrary.h"

#include "app/platform/X11Activation.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

#include <unistd.h>

namespace {

constexpr int kAnswerWithinMs = 2000;
const QByteArray kAsk = "show\n";
const QByteArray kShown = "shown\n";

// The same for every start on the same folder by the same user, whatever path named it.
QString socketName(const QString& library) {
    QString folder = QFileInfo(library).canonicalFilePath();
    if (folder.isEmpty())
        folder = QDir::cleanPath(QFileInfo(library).absoluteFilePath());
    const QByteArray hash =
        QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    return QStringLiteral("picture-manager-%1-%2").arg(::getuid()).arg(QString::fromLatin1(hash));
}

} // namespace

bool WindowOfLibrary::answerFor(QWidget* window, const QString& library) {
    m_window = window;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = socketName(library);
    // The library's lock is held: a socket of that name is left from a window that ended without
    // closing it.
    QLocalServer::removeServer(name);
    if (!m_server->listen(name))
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
            if (asking->readLine() != kAsk) {
                asking->disconnectFromServer();
                return;
            }
            bringToFront(m_window);
            asking->write(kShown);
            asking->flush();
            asking->disconnectFromServer();
        });
    }
}

bool WindowOfLibrary::bringForward(const QString& library) {
    QLocalSocket socket;
    socket.connectToServer(socketName(library));
    if (!socket.waitForConnected(kAnswerWithinMs))
        return false;
    socket.write(kAsk);
    if (!socket.waitForBytesWritten(kAnswerWithinMs))
        return false;
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(kAnswerWithinMs))
            return false;
    return socket.readLine() == kShown;
}
