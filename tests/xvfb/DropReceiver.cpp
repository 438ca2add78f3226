// A small window of another program that takes drops and pastes: it prints the file addresses and
// the picture size it received (a paste with Ctrl+V: the picture's size), one per line, and ends.
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QWidget>

#include <cstdio>

class Receiver : public QWidget {
  public:
    Receiver() {
        setWindowTitle(QStringLiteral("drop receiver"));
        setAcceptDrops(true);
        setGeometry(900, 100, 300, 300);
    }

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override { event->acceptProposedAction(); }
    void dragMoveEvent(QDragMoveEvent* event) override { event->acceptProposedAction(); }
    void dropEvent(QDropEvent* event) override {
        event->acceptProposedAction();
        for (const QUrl& url : event->mimeData()->urls())
            std::printf("url %s\n", url.toEncoded().constData());
        const QImage picture = qvariant_cast<QImage>(event->mimeData()->imageData());
        std::printf("picture %dx%d\n", picture.width(), picture.height());
        std::fflush(stdout);
        QApplication::quit();
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->matches(QKeySequence::Paste)) {
            const QImage picture = qvariant_cast<QImage>(QApplication::clipboard()->mimeData()->imageData());
            std::printf("pasted %dx%d\n", picture.width(), picture.height());
            std::fflush(stdout);
            QApplication::quit();
        }
    }
};

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    Receiver receiver;
    receiver.show();
    return app.exec();
}
