#pragma once

#include <QElapsedTimer>
#include <QImage>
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

    QTemporaryDir dir;
    QString path() const { return dir.path(); }
    QString dataPath() const { return dir.path() + QStringLiteral("/data/"); }
};

// The mean time of `work` in microseconds over `rounds` runs.
double meanMicroseconds(int rounds, const std::function<void()>& work);

void printFigure(const char* what, double microseconds, double baseline);

// Adds a camera's noise of up to `amplitude` levels to every pixel of an RGB32 picture, the same
// for the same `seed`.
void addCameraNoise(QImage& image, int seed, int amplitude);
