#pragma once

#include "library/files/Descriptor.h"

#include <QObject>
#include <QString>

#include <optional>

class QSocketNotifier;
class QWidget;

// One window per library: the window that holds a library answers on a local socket in the user's
// own runtime folder, named after the library's folder, and a second start on that library asks it
// to come to the front instead of opening the library again, handing it the pictures it was to
// offer the library; a command (picture-manager --next, --previous, --pick) asks it to step or to
// open the quick picker. A socket of another user's is never used.
class WindowOfLibrary : public QObject {
    Q_OBJECT
  public:
    // Answers for `window` on the library folder `library` from now on; false when the socket
    // cannot be had (a second start then only says that the library is in use).
    bool answerFor(QWidget* window, const QString& library);
    // The socket goes with the window.
    ~WindowOfLibrary() override;

    // Asks the window that holds `library` to come to the front and to offer `picturesToOffer`
    // (when given) to its library; true when it said it did.
    static bool bringForward(const QString& library, const QString& picturesToOffer = {});
    // What a command asks of the window that holds a library.
    enum class Command { Next, Previous, Pick };
    // Asks the window that holds `library` to do `command`; true when it said it did, false when
    // no window holds the library. `activationToken` is the one the desktop gave the command (on
    // Wayland, XDG_ACTIVATION_TOKEN), for the picker to take the focus with.
    static bool ask(const QString& library, Command command, const QByteArray& activationToken = {});
    // Where the window that holds `library` answers; empty when the user has no runtime folder.
    static QString socketPath(const QString& library);

  signals:
    // A second start handed on a folder of pictures or a picture file.
    void picturesOffered(const QString& path);
    // A command asked the window to step (forward or back) or to open the picker.
    void stepAsked(bool forward);
    void pickAsked(const QByteArray& activationToken);

  private:
    void takeAskers();
    // Does what a whole line from `asker` asks, and says so to it; a line that asks nothing this
    // window does is not answered.
    void answer(int asker, const QByteArray& line);

    QWidget* m_window = nullptr;
    QString m_path;
    std::optional<Descriptor> m_listening;
    QSocketNotifier* m_askersWaiting = nullptr;
};
