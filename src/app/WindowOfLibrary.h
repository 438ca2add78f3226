#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QWidget;

// One window per library: the window that holds a library answers on a local socket in the user's
// own runtime folder, named after the library's folder, and a second start on that library asks it
// to come to the front instead of opening the library again, handing it the pictures it was to
// offer the library. A socket of another user's is never used.
class WindowOfLibrary : public QObject {
    Q_OBJECT
  public:
    // Answers for `window` on the library folder `library` from now on; false when the socket
    // cannot be had (a second start then only says that the library is in use).
    bool answerFor(QWidget* window, const QString& library);

    // Asks the window that holds `library` to come to the front and to offer `picturesToOffer`
    // (when given) to its library; true when it said it did.
    static bool bringForward(const QString& library, const QString& picturesToOffer = {});
    // Where the window that holds `library` answers; empty when the user has no runtime folder.
    static QString socketPath(const QString& library);

  signals:
    // A second start handed on a folder of pictures or a picture file.
    void picturesOffered(const QString& path);

  private:
    void answer();

    QWidget* m_window = nullptr;
    QLocalServer* m_server = nullptr;
};
