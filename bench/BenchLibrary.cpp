/*
 * Makes the material the benchmarks run on, times their work and reports the figures. A benchmark
 * first fills a temporary library with records, then puts picture files beside them, painted and
 * encoded from the record number so that runs repeat. Timed work goes through one stopwatch
 * helper, whose mean is printed alone or as a ratio to a baseline. Steps that end in a repaint are
 * driven through a counter that filters the picture box's events and spins the event loop until a
 * picture is drawn.
 */
#include "BenchLibrary.h"

#include "LibraryTool.h"
#include "library/store/PictureStore.h"
#include "library/store/StorePassword.h"

#include "PictureEncoding.h"
#include "app/controls/PictureBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTextStream>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdio>

bool BenchLibrary::create(const std::function<Record(int)>& recordOf) {
    QString sink;
    // Whatever init prints lands in this string and stays out of the benchmark's figures.
    QTextStream out(&sink);
    if (!dir.isValid() || LibraryTool::init(dir.path(), out, out) != 0)
        return false;
    PictureStore store;
    if (!store.open(dir.path() + "/data.edb", storePassword()))
        return false;
    for (int n = 1; n <= 999; ++n) {
        const Record r = recordOf(n);
        if (!store.appendRecord({QString::number(n), r.fileName, r.category, r.description, r.favourite}))
            return false;
    }
    return true;
}

// Record n's path ends up at index n - 1. The data/ folder has to exist already, since opening a
// file does not create it. A count of 0 also gives an empty list, which callers read as failure.
QStringList BenchLibrary::writePictures(int count, const std::function<QString(int)>& fileNameOf,
                                       const std::function<QByteArray(int)>& bytesOf) const {
    QStringList files;
    for (int n = 1; n <= count; ++n) {
        const QString path = dataPath() + fileNameOf(n);
        const QByteArray bytes = bytesOf(n);
        QFile file(path);
        if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) < 0)
            return {};
        files.append(path);
    }
    return files;
}

void waitUntilExposed(const QWidget& window) {
    // The window handle is null until the native window is made, so it is tested first. A window
    // that is never shown keeps this loop waiting for ever.
    while (!window.windowHandle() || !window.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

QString chineseText(int seed, int length) {
    static const QString pool =
        QStringLiteral("山水花鸟云月风雨湖海城市街道老人孩子猫狗马鱼秋冬春夏日落雪村庄公园夜景");
    QString text;
    quint32 state = quint32(seed) * 2654435761u;
    for (int i = 0; i < length; ++i) {
        state = state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short cycles, so they are shifted out; the
        // 24 bits left also fit an int without turning negative.
        text += pool[int(state >> 8) % pool.size()];
    }
    return text;
}

// `rounds` must be at least 1, as it divides the total.
double meanMicroseconds(int rounds, const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rounds; ++i)
        work();
    return double(timer.nsecsElapsed()) / 1000.0 / rounds;
}

void printFigure(const char* what, double microseconds, double baseline) {
    if (baseline > 0)
        std::printf("%-58s %10.1f us   %6.2f x baseline\n", what, microseconds, microseconds / baseline);
    else
        std::printf("%-58s %10.1f us\n", what, microseconds);
    // Flushed so that each figure appears at once even when the output is piped.
    std::fflush(stdout);
}

void addCameraNoise(QImage& image, int seed, int amplitude) {
    // The + 1 gives seed 0 a non-zero state: xorshift never leaves zero.
    quint32 state = quint32(seed) * 2654435761u + 1;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // xorshift32
            state ^= state << 13, state ^= state >> 17, state ^= state << 5;
            // An amplitude of 8 gives 0..15 less 8, so -8..7; an amplitude of 0 would divide by
            // zero. The three channels share one value, which shifts brightness rather than hue.
            const int noise = int(state % quint32(2 * amplitude)) - amplitude;
            const QRgb p = line[x];
            line[x] = qRgb(std::clamp(qRed(p) + noise, 0, 255), std::clamp(qGreen(p) + noise, 0, 255),
                           std::clamp(qBlue(p) + noise, 0, 255));
        }
    }
}

QByteArray photoLike(QSize size, int seed, const char* format) {
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    // Seed 1 runs from hue 37 to hue 187; the remainder keeps hues below 360.
    gradient.setColorAt(0, QColor::fromHsv(seed * 37 % 360, 160, 200));
    gradient.setColorAt(1, QColor::fromHsv((seed * 37 + 150) % 360, 200, 120));
    painter.fillRect(image.rect(), gradient);
    for (int i = 0; i < 400; ++i) {
        painter.setPen(QColor::fromHsv((i * 47 + seed) % 360, 180, 200));
        painter.drawEllipse(
            QPoint((i * 7919 + seed * 131) % size.width(), (i * 104729 + seed) % size.height()), 20 + i % 90,
            15 + i % 60);
    }
    // The painter must let go of the image before its pixels are written directly.
    painter.end();
    // Without a camera's noise a PNG would compress far better than a photograph does.
    addCameraNoise(image, seed, 8);
    // Format names are compared by case: "heic" would not take this branch.
    if (qstrcmp(format, "HEIC") == 0 || qstrcmp(format, "AVIF") == 0)
        return heifPicture(image, qstrcmp(format, "HEIC") == 0 ? HeifCoding::Hevc : HeifCoding::Av1);
    return qtEncoded(image, format, qstrcmp(format, "JPG") == 0 ? 90 : -1);
}

std::pair<long, long> residentMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    long now = 0, peak = 0;
    // If the file cannot be opened, both figures stay 0.
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            // The kernel gives kB: "VmRSS: 204800 kB" becomes 200.
            if (fields.size() >= 2 && fields[0] == "VmRSS:")
                now = fields[1].toLong() / 1024;
            else if (fields.size() >= 2 && fields[0] == "VmHWM:")
                peak = fields[1].toLong() / 1024;
        }
    return {now, peak};
}

PictureShownCounter::PictureShownCounter(PictureBox* box) : m_box(box) {
    box->installEventFilter(this);
}

bool PictureShownCounter::eventFilter(QObject*, QEvent* event) {
    // The filter sees the event before the box paints; returning false lets that paint go ahead.
    shown += event->type() == QEvent::Paint && m_box->hasPicture();
    return false;
}

void PictureShownCounter::showAfter(const std::function<void()>& change) {
    // If `change` repaints at once, the count has already moved on and the loop is skipped. A
    // change that leads to no paint with a picture never returns.
    const int before = shown;
    change();
    while (shown == before)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}
