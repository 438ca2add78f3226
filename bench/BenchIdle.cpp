// Wake-ups of the window left alone for 10 s after start-up, against an empty Qt Widgets window
// watched the same way: every timer event the application handles is one.
#include "BenchLibrary.h"
#include "WindowHarness.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int kSettleMs = 1000;
constexpr int kWatchMs = 10000;

// Counts the timer events that reach any object of the application.
class WakeUps : public QObject {
  public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Timer)
            ++count;
        return false;
    }
};

// The wake-ups while nothing but waiting happens for `ms`.
int wakeUpsOver(int ms) {
    QEventLoop settle;
    QTimer::singleShot(kSettleMs, &settle, &QEventLoop::quit);
    settle.exec();
    WakeUps wakeUps;
    qApp->installEventFilter(&wakeUps);
    QEventLoop watch;
    // The watch's own end is no wake-up of the window: it is taken off the count.
    QTimer::singleShot(ms, &watch, &QEventLoop::quit);
    watch.exec();
    qApp->removeEventFilter(&wakeUps);
    return std::max(0, wakeUps.count - 1);
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchLibrary library;
    if (!library.create([](int n) {
            return BenchLibrary::Record{QString::number(n) + ".jpg", QStringLiteral("1"),
                                        QStringLiteral("描述%1").arg(n), false};
        }))
        return 1;
    QWidget empty;
    empty.resize(655, 511);
    empty.show();
    const int baseline = wakeUpsOver(kWatchMs);
    empty.hide();
    WindowHarness harness(library.path(), true);
    const int window = wakeUpsOver(kWatchMs);
    std::printf("wake-ups over %d s left alone: empty Qt Widgets window (baseline) %d, picture manager "
                "%d (target 0 beyond the baseline)\n",
                kWatchMs / 1000, baseline, window);
    return 0;
}
