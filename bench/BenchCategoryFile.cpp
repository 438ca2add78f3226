// Loading a category file of 10,000 sections against reading and decoding the same file alone:
// the parse itself should cost little more than the read.
#include "BenchLibrary.h"
#include "library/files/FileOps.h"
#include "library/settings/CategoryFile.h"
#include "library/settings/Gb18030.h"

#include <QTemporaryDir>

#include <cstdio>

int main() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("配置.ini"));
    QStringList items;
    for (int i = 0; i < 10000; ++i)
        items.append(QStringLiteral("       分类%1       ").arg(i));
    if (!CategoryFile::save(file, items)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return 1;
    }
    qsizetype loaded = 0;
    const double readOnly =
        meanMicroseconds(20, [&] { loaded += Gb18030::decode(FileOps::readWholeFile(file)).size(); });
    const double load = meanMicroseconds(20, [&] { loaded += CategoryFile::load(file).size(); });
    std::printf("category file of 10000 sections (%lld bytes)\n", qlonglong(QFileInfo(file).size()));
    printFigure("load", load, readOnly);
    return loaded > 0 ? 0 : 1;
}
