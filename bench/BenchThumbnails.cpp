// The quick picker's thumbnails of a new library of 999 camera pictures of 12 MP, made in the
// background while the window runs: the time until all are made and kept, against the bare decode
// of the same files scaled to the thumbnail's size (each read and decoded in turn on one thread, as
// the background work takes them); and how long the window's thread kept its events waiting
// meanwhile.
#include "BenchLibrary.h"
#include "PictureEncoding.h"
#include "WindowHarness.h"
#include "library/files/FileOps.h"
#include "library/pictures/PictureDecoder.h"

#include <QApplication>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

constexpr int kPictures = 999;
constexpr QSize kCameraSize(4000, 3000);

// A camera picture of 12 MP for each record, told apart by a band and a gradient of its own
// drawn over one photograph: every file is decoded as a photograph is, and none is another's copy.
QStringList writeCameraPictures(const BenchLibrary& library) {
    const QImage photograph = QImage::fromData(photoLike(kCameraSize, 1, "JPG"));
    const auto bytesOf = [&](int n) {
        QImage picture = photograph.copy();
        QPainter painter(&picture);
        QLinearGradient band(0, 0, kCameraSize.width(), 0);
        band.setColorAt(0, QColor::fromHsv(n * 37 % 360, 160, 200));
        band.setColorAt(1, QColor::fromHsv((n * 37 + 150) % 360, 200, 120));
        painter.fillRect(QRect(0, (n * 7) % 2600, kCameraSize.width(), 400), band);
        painter.end();
        return qtEncoded(picture, "JPG", 90);
    };
    // Encoded on every core; written in record order.
    std::vector<QByteArray> encoded(kPictures + 1);
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> encoders;
    for (unsigned core = 0; core < cores; ++core)
        encoders.emplace_back([&, core] {
            for (int n = 1 + int(core); n <= kPictures; n += int(cores))
                encoded[size_t(n)] = bytesOf(n);
        });
    for (std::thread& encoder : encoders)
        encoder.join();
    return library.writePictures(
        kPictures, [](int n) { return QString::number(n) + ".jpg"; },
        [&](int n) { return std::exchange(encoded[size_t(n)], {}); });
}

// Times the window's thread takes to answer a timer due every 5 ms: how long its events waited.
class ResponsivenessProbe : public QObject {
  public:
    ResponsivenessProbe() {
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            if (m_last >= 0)
                m_late.push_back(double(now - m_last) / 1e6 - kPeriodMs);
            m_last = now;
        });
        m_clock.start();
        m_timer.start(kPeriodMs);
    }
    // The longest wait and the one that 99 of 100 stayed under, in milliseconds.
    std::pair<double, double> longestAndPercentile99() {
        std::vector<double> late = m_late;
        std::sort(late.begin(), late.end());
        if (late.empty())
            return {0, 0};
        return {late.back(), late[late.size() * 99 / 100]};
    }

  private:
    static constexpr int kPeriodMs = 5;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = -1;
    std::vector<double> m_late;
};

} // namespace

int main(int argc, char* argv[]) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::printf("preparing a library of %d camera pictures of 12 MP...\n", kPictures);
    BenchLibrary library;
    if (!library.create([](int n) {
            return BenchLibrary::Record{QString::number(n) + ".jpg", QString::number(n % 5 + 1),
                                        chineseText(n, 10 + n % 31), false};
        }))
        return 1;
    const QStringList paths = writeCameraPictures(library);
    if (paths.isEmpty())
        return 1;

    // The baseline: each file read and decoded at the thumbnail's size, in turn, on one thread,
    // warmed up by a first few.
    const int side = WindowHarness(library.path()).window->pickingPictures().thumbnails().side();
    const auto bareDecode = [&](const QString& path) {
        return !PictureDecoder::decode(FileOps::readWholeFile(path), QSize(side, side)).image.isNull();
    };
    for (int i = 0; i < 10; ++i)
        bareDecode(paths[i]);
    QElapsedTimer timer;
    timer.start();
    for (const QString& path : paths)
        if (!bareDecode(path))
            return 1;
    const double bare = double(timer.nsecsElapsed()) / 1000.0;

    // The window started on the library: it makes the thumbnails in the background after its
    // first paint, the picture fingerprints beside them, as the program does.
    timer.start();
    ResponsivenessProbe probe;
    WindowHarness harness(library.path(), true);
    bool allMade = false;
    QObject::connect(&harness.window->pickingPictures().thumbnails(), &PictureThumbnails::progress,
                     [&](int made, int toMake) { allMade |= made == kPictures && toMake == kPictures; });
    while (!allMade)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double made = double(timer.nsecsElapsed()) / 1000.0;
    const auto [longest, percentile99] = probe.longestAndPercentile99();

    printFigure("999 thumbnails made and kept, from the window's start (target 1.2x)", made, bare);
    printFigure("the bare decode of the same files at the thumbnail's size", bare, 0);
    std::printf("the window's thread kept its events waiting meanwhile: at most %.1f ms, 99 %% under %.1f ms\n",
                longest, percentile99);
    return 0;
}
