/*
 * Keeps one absolute folder path for the whole process and builds the data folder and picture
 * paths from it; until enter is called, it is the current directory at first use.
 */
#include "RunDirectory.h"

#include "LibraryLayout.h"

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
    return folder() + u'/' + LibraryLayout::kDataFolderName + u'/';
}

QString picturePath(const QString& fileName) {
    return LibraryLayout::isPlainFileName(fileName) ? dataDirectory() + fileName : QString();
}

} // namespace RunDirectory
