// The quick picker over 999 records whose thumbnails are kept in the store: the hot key to the
// picker drawn with its thumbnails, against showing an already made empty window of the same size
// (the least any window costs), the first time after a start and then (medians of 60 rounds of
// each, taken in turns, every one after the screen has settled); and a keystroke to the narrowed
// grid drawn.
#include "BenchLibrary.h"
#include "WindowHarness.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Runs the event loop until `widget` has been painted once more (the paint itself included).
class PaintWaiter : public QObject {
  public:
    explicit PaintWaiter(QWidget* widget) { widget->installEventFilter(this); }
    void waitForPaint() {
        m_painted = false;
        while (!m_painted)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // The paint runs once the filter has let the event through, within the same delivery.
        QCoreApplication::processEvents();
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        m_painted |= event->type() == QEvent::Paint;
        return false;
    }

  private:
    bool m_painted = false;
};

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

    // A start on the library, its thumbnails read from the store.
    WindowHarness harness(library.path(), true);
    waitUntilExposed(*harness.window);
    QCoreApplication::processEvents();
    harness.window->pickingPictures().makeThumbnails();
    QuickPicker& picker = harness.window->pickingPictures().picker();

    // The baseline: an empty window of the picker's size, made once, shown and drawn. Its first
    // showing is timed too: the first map of any window costs more than the next ones.
    QWidget empty(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
    empty.resize(picker.sizeHint());
    // Where the picker opens, over the same windows: the X server maps it, and exposes what it
    // hid again, as it does for the picker.
    const QRect area = empty.screen()->availableGeometry();
    empty.move(area.center() - QPoint(empty.width() / 2, empty.height() / 2));
    empty.winId();
    PaintWaiter emptyPainted(&empty);
    QElapsedTimer timer;
    timer.start();
    empty.show();
    emptyPainted.waitForPaint();
    const double emptyFirst = double(timer.nsecsElapsed()) / 1000.0;
    empty.hide();
    settle();
    // The two are shown in turns, a round of each, so that both meet the machine and the X
    // server in the same state (which cores they run on, what else runs): the ratio of their
    // medians, not of two runs apart.
    constexpr int kRounds = 60;
    PaintWaiter grid(picker.grid().viewport());
    std::vector<double> emptyTimes;
    std::vector<double> pickerTimes;
    for (int round = 0; round <= kRounds; ++round) {
        timer.start();
        empty.show();
        emptyPainted.waitForPaint();
        emptyTimes.push_back(double(timer.nsecsElapsed()) / 1000.0);
        empty.hide();
        settle();
        timer.start();
        harness.scripted.hotKeys.press(1);
        grid.waitForPaint();
        pickerTimes.push_back(double(timer.nsecsElapsed()) / 1000.0);
        picker.hide();
        settle();
    }
    const double first = pickerTimes.front();
    pickerTimes.erase(pickerTimes.begin());
    emptyTimes.erase(emptyTimes.begin());
    const double emptyShown = median(emptyTimes);
    const double then = median(pickerTimes);
    printFigure("an empty window of the picker's size shown and drawn", emptyShown, 0);
    printFigure("the same window shown the first time", emptyFirst, 0);
    printFigure("hot key to the picker drawn, first after the start (target 50000 us)", first, emptyFirst);
    printFigure("hot key to the picker drawn, again (target 1.2x, 50000 us)", then, emptyShown);

    // Keystrokes as typed, each to the narrowed grid drawn (with the box, which is always drawn
    // anew: a keystroke that leaves the hits as they were draws the grid as it was).
    harness.scripted.hotKeys.press(1);
    PaintWaiter box(&picker.searchBox());
    box.waitForPaint();
    const QStringList texts{QStringLiteral("猫"), QStringLiteral("日落"), QStringLiteral("湖海城"),
                            QStringLiteral("mao"), QStringLiteral("rl")};
    QStringList keystrokes;
    for (const QString& text : texts)
        for (qsizetype length = 1; length <= text.size(); ++length)
            keystrokes.append(text.left(length));
    int typed = 0;
    const double keystroke = meanMicroseconds(int(keystrokes.size()) * 20, [&] {
        picker.searchBox().setText(keystrokes[typed++ % keystrokes.size()]);
        box.waitForPaint();
    });
    printFigure("a keystroke to the narrowed grid drawn (target 16000 us)", keystroke, 0);
    const auto [resident, peak] = residentMegabytes();
    std::printf("resident memory %ld MB, peak %ld MB\n", resident, peak);
    return 0;
}
