#include "app/ListFiles.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>

namespace {
// How often waiting events are handled during a listing: the window stays as lively as with a
// look after every file, without a visit to the event queue for each of them.
constexpr qint64 kPumpIntervalMs = 5;
} // namespace

int ListFiles(QString folder, const QString& pattern, QStringList& list, bool with_path) {
    if (!folder.endsWith(u'/'))
        folder += u'/';
    const QString filter = pattern == QStringLiteral("*.*") ? QStringLiteral("*") : pattern;
    QDirIterator entries(folder, {filter}, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QElapsedTimer sincePump;
    sincePump.start();
    while (entries.hasNext()) {
        entries.next();
        list.append(with_path ? folder + entries.fileName() : entries.fileName());
        if (sincePump.elapsed() >= kPumpIntervalMs) {
            PumpMessages();
            sincePump.restart();
        }
    }
    return int(list.size());
}

void PumpMessages() {
    QCoreApplication::processEvents();
}
