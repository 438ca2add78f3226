/*
 * Keeps the process's current library folder, from which picture paths are built, and makes new
 * empty libraries. createEmpty() works on the folder it is given and leaves the current one alone,
 * so a new library is entered separately.
 */
#include "LibraryFolder.h"

#include "ErrorWording.h"
#include "LibraryLayout.h"
#include "PictureStore.h"
#include "StorePassword.h"

#include <QDir>

#include <cerrno>

namespace LibraryFolder {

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
    // A name such as "../a.jpg" gives an empty path, which FileOps treats as no file.
    return LibraryLayout::isPlainFileName(fileName) ? dataDirectory() + fileName : QString();
}

bool createEmpty(const QString& folder, QString* error) {
    const QString store = QDir(folder).filePath(LibraryLayout::kStoreFileName);
    // Checked before anything is created, so a password problem leaves the disk untouched.
    if (const QString problem = storePasswordProblem(); !problem.isEmpty()) {
        *error = problem;
        return false;
    }
    // mkpath() makes the library folder too, as the parent of data, and accepts existing ones.
    if (!QDir().mkpath(QDir(folder).filePath(LibraryLayout::kDataFolderName))) {
        *error = QStringLiteral("无法创建文件夹 ") + QDir(folder).filePath(LibraryLayout::kDataFolderName) +
                 QStringLiteral("：") + ErrorWording::forSystemError(errno);
        return false;
    }
    QString password = storePassword();
    const bool created = PictureStore::create(store, password, PictureStore::pictureFields(), error);
    wipePassword(password);
    return created;
}

} // namespace LibraryFolder
