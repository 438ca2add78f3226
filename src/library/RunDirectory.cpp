/*
 * Holds one folder for the whole process, the current directory until enter() replaces it, and
 * builds the data paths from it. enter() also moves the process there, so relative paths resolve
 * against the same folder.
 */
#include "RunDirectory.h"

#include <QDir>

namespace RunDirectory {

namespace {
QString& folder() {
    static QString value = QDir::currentPath();
    return value;
}
} // namespace

void enter(const QString& path) {
    folder() = QDir(path).absolutePath();
    QDir::setCurrent(folder());
}

QString path() {
    return folder();
}

QString dataDirectory() {
    return folder() + QStringLiteral("/data/");
}

QString picturePath(const QString& fileName) {
    if (fileName.isEmpty() || fileName == u"." || fileName == u".." || fileName.contains(u'/') ||
        fileName.contains(u'\\') || fileName.contains(QChar(0)))
        return {};
    return dataDirectory() + fileName;
}

} // namespace RunDirectory
