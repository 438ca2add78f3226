#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include <functional>

// A library of 999 records made for the benchmarks, written straight into the store.
struct BenchLibrary {
    struct Record {
        QString fileName;
        QString category;
        QString description;
        bool favourite;
    };
    // Fills the library with 999 records from `recordOf(n)`; false on any failure.
    bool create(const std::function<Record(int)>& recordOf);

    // Writes the picture files of records 1..count into data/: their names and bytes come from
    // `fileNameOf(n)` and `bytesOf(n)`. Their paths, in record order; empty on any failure.
    QStringList writePictures(int count, const std::function<QString(int)>& fileNameOf,
                              const std::function<QByteArray(int)>& bytesOf) const;

    QTemporaryDir dir;
    QString path() const { return dir.path(); }
    QString dataPath() const { return dir.path() + QStringLiteral("/data/"); }
};

// A description of `length` Chinese characters of places, people and seasons, the same for the
// same `seed`.
QString chineseText(int seed, int length);

// The mean time of `work` in microseconds over `rounds` runs.
double meanMicroseconds(int rounds, const std::function<void()>& work);

void printFigure(const char* what, double microseconds, double baseline);

// Adds a camera's noise of up to `amplitude` levels to every pixel of an RGB32 picture, the same
// for the same `seed`.
void addCameraNoise(QImage& image, int seed, int amplitude);

// A photograph-like picture of `size` in `format` ("JPG", "PNG", "HEIC", "AVIF") that differs from
// every other `seed`; a HEIC or AVIF carries no small copy of itself.
QByteArray photoLike(QSize size, int seed, const char* format);

// Resident memory of this process now and at its peak, in MB.
std::pair<long, long> residentMegabytes();

class PictureBox;
class QWidget;

// Runs the event loop until `window` is shown on the (offscreen) screen.
void waitUntilExposed(const QWidget& window);

// Counts the paints of a picture box that draw its picture: a paint while the picture is still
// being decoded (the box drawn empty) does not count.
class PictureShownCounter : public QObject {
  public:
    explicit PictureShownCounter(PictureBox* box);
    int shown = 0;
    // Does `change` (a step, a jump) and runs the event loop until the box has drawn its picture
    // once more: what the user waits for, with every other repaint the change asked for on the way.
    // Counted from before the change, which may draw a picture read ahead before it returns.
    void showAfter(const std::function<void()>& change);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    PictureBox* m_box;
};
