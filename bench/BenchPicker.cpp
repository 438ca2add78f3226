// The quick picker over 999 records whose thumbnails are kept in the store: the hot key to the
// picker drawn with its thumbnails, against showing an already made empty window of the same size
// (the least any window costs), the first time after a start and then, as it was left and after a
// search (medians of 60 rounds of each, taken in turns, every one after the screen has settled);
// and a keystroke to the narrowed grid drawn.
#include "BenchLibrary.h"
#include "WindowHarness.h"

#include "app/platform/QtPlatformServices.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <cstdio>
#include <vector>

namespace {

// Runs the event loop until `watched` is sent an event that `awaited` accepts, and that event is
// handled: what it sets off (a paint, a flush to the X server) runs within the same delivery.
class EventWaiter : public QObject {
  public:
    EventWaiter(QObject* watched, std::function<bool(const QEvent*)> awaited) : m_awaited(std::move(awaited)) {
        watched->installEventFilter(this);
    }
    void waitForIt() {
        m_arrived = false;
        while (!m_arrived)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        m_arrived |= m_awaited(event);
        return false;
    }

  private:
    std::function<bool(const QEvent*)> m_awaited;
    bool m_arrived = false;
};

// Waits until `widget` has been painted once more.
EventWaiter paintOf(QWidget* widget) {
    return EventWaiter(widget, [](const QEvent* event) { return event->type() == QEvent::Paint; });
}

// Waits until the window of `widget` is on the screen and drawn there: its expose handled, in which
// Qt paints what is out of date and hands the window's pixels to the X server.
EventWaiter drawingOf(QWidget* widget) {
    QWindow* window = widget->windowHandle();
    return EventWaiter(window, [window](const QEvent* event) {
        return event->type() == QEvent::Expose && window->isExposed();
    });
}

bool thumbnailsMade(Picking& picking) {
    while (!picking.thumbnails().upToDate())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return true;
}

// The middle of `times`: one round that an unrelated event of the machine or the X server
// holds up does not move it.
double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Runs the event loop a while after a window is hidden: the windows it uncovered are exposed and
// repainted then, not in the next round.
void settle() {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 5)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

} // namespace

int main(int argc, char* argv[]) {
    // On the X server the figures include what the user waits for there: the map and the expose.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::printf("preparing a library of 999 photographs and their thumbnails...\n");
    BenchLibrary library;
    if (!library.create([](int n) {
            return BenchLibrary::Record{QString::number(n) + ".jpg", QString::number(n % 5 + 1),
                                        chineseText(n, 10 + n % 31), n % 40 == 0};
        }))
        return 1;
    if (library
            .writePictures(
                999, [](int n) { return QString::number(n) + ".jpg"; },
                [](int n) { return photoLike(QSize(800, 600), n, "JPG"); })
            .isEmpty())
        return 1;
    {
        WindowHarness making(library.path(), true);
        making.window->pickingPictures().makeThumbnails();
        thumbnailsMade(making.window->pickingPictures());
    }

    // A start on the library, its thumbnails read from the store, and the picker put away as the
    // program puts it away on this X server.
    X11WindowShelf shelf;
    WindowHarness harness(library.path(), true, [&](ScriptedServices& scripted) { scripted.windowShelf.platform = &shelf; });
    waitUntilExposed(*harness.window);
    QCoreApplication::processEvents();
    harness.window->pickingPictures().makeThumbnails();
    QuickPicker& picker = harness.window->pickingPictures().picker();
    picker.winId();

    // The baseline: an empty window of the picker's size, made once, shown and drawn. Its first
    // showing is timed too: the first map of any window costs more than the next ones.
    QWidget empty(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
    empty.resize(picker.sizeHint());
    // Where the picker opens, over the same windows: the X server maps it, and exposes what it
    // hid again, as it does for the picker.
    const QRect area = empty.screen()->availableGeometry();
    empty.move(area.center() - QPoint(empty.width() / 2, empty.height() / 2));
    empty.winId();
    // The memory of the window before its picker opened, the picker made and laid out.
    const long residentBefore = residentMegabytes().first;
    EventWaiter emptyDrawn = drawingOf(&empty);
    QElapsedTimer timer;
    timer.start();
    empty.show();
    emptyDrawn.waitForIt();
    const double emptyFirst = double(timer.nsecsElapsed()) / 1000.0;
    empty.hide();
    settle();
    // The two are shown in turns, a round of each, so that both meet the machine and the X
    // server in the same state (which cores they run on, what else runs): the ratio of their
    // medians, not of two runs apart.
    constexpr int kRounds = 60;
    EventWaiter pickerDrawn = drawingOf(&picker);
    EventWaiter boxPainted = paintOf(&picker.searchBox());
    // Opens the picker by its hot key; the time until it is drawn.
    const auto openPicker = [&] {
        timer.start();
        harness.scripted.hotKeys.press(1);
        pickerDrawn.waitForIt();
        return double(timer.nsecsElapsed()) / 1000.0;
    };
    // Dismissed as the user dismisses it.
    const auto dismissPicker = [&] {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&picker.searchBox(), &escape);
        settle();
    };
    std::vector<double> emptyTimes;
    std::vector<double> pickerTimes;
    std::vector<double> afterSearchTimes;
    for (int round = 0; round <= kRounds; ++round) {
        timer.start();
        empty.show();
        emptyDrawn.waitForIt();
        emptyTimes.push_back(double(timer.nsecsElapsed()) / 1000.0);
        empty.hide();
        settle();
        pickerTimes.push_back(openPicker());
        // A search that narrowed the grid, then left: the next opening shows an empty box and
        // the grid from its start again.
        picker.searchBox().setText(QStringLiteral("mao"));
        boxPainted.waitForIt();
        dismissPicker();
        afterSearchTimes.push_back(openPicker());
        dismissPicker();
    }
    const double first = pickerTimes.front();
    for (auto* times : {&pickerTimes, &afterSearchTimes, &emptyTimes})
        times->erase(times->begin());
    const double emptyShown = median(emptyTimes);
    printFigure("an empty window of the picker's size shown and drawn", emptyShown, 0);
    printFigure("the same window shown the first time", emptyFirst, 0);
    printFigure("hot key to the picker drawn, first after the start (target 50000 us)", first, emptyFirst);
    printFigure("hot key to the picker drawn, again (target 1.2x, 50000 us)", median(pickerTimes), emptyShown);
    printFigure("hot key to the picker drawn, after a search (target 1.2x, 50000 us)", median(afterSearchTimes),
                emptyShown);

    // Keystrokes as typed, each to the narrowed grid drawn (with the box, which is always drawn
    // anew: a keystroke that leaves the hits as they were draws the grid as it was).
    openPicker();
    const QStringList texts{QStringLiteral("猫"), QStringLiteral("日落"), QStringLiteral("湖海城"),
                            QStringLiteral("mao"), QStringLiteral("rl")};
    QStringList keystrokes;
    for (const QString& text : texts)
        for (qsizetype length = 1; length <= text.size(); ++length)
            keystrokes.append(text.left(length));
    int typed = 0;
    const double keystroke = meanMicroseconds(int(keystrokes.size()) * 20, [&] {
        picker.searchBox().setText(keystrokes[typed++ % keystrokes.size()]);
        boxPainted.waitForIt();
    });
    printFigure("a keystroke to the narrowed grid drawn (target 16000 us)", keystroke, 0);

    // The whole grid of the empty box looked through, a page at a time, each drawn.
    picker.searchBox().clear();
    QScrollBar* scrollBar = picker.grid().verticalScrollBar();
    EventWaiter gridPainted = paintOf(picker.grid().viewport());
    while (scrollBar->value() < scrollBar->maximum()) {
        scrollBar->setValue(scrollBar->value() + scrollBar->pageStep());
        gridPainted.waitForIt();
    }
    const auto [resident, peak] = residentMegabytes();
    std::printf("resident memory %ld MB, peak %ld MB; with the picker open and all of its grid looked through, "
                "%ld MB more than before it opened (target 40 MB)\n",
                resident, peak, resident - residentBefore);
    return 0;
}
