#include "ListFiles.h"

#include <QCoreApplication>
#include <QDirIterator>

int ListFiles(QString folder, const QString& pattern, QStringList& list, bool with_path) {
    if (!folder.endsWith(u'/'))
        folder += u'/';
    const QString filter = pattern == QStringLiteral("*.*") ? QStringLiteral("*") : pattern;
    QDirIterator entries(folder, {filter}, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        entries.next();
        list.append(with_path ? folder + entries.fileName() : entries.fileName());
        PumpMessages();
    }
    return int(list.size());
}

void PumpMessages() {
    QCoreApplication::processEvents();
}
