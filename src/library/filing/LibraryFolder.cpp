/*
 * Holds the absolute path of the current library in one process-wide string, from which the
 * category file, data folder and picture paths are built on each call. Creating an empty library
 * works on the folder passed in and leaves that string alone, so enter must still be called to
 * work on the new one.
 */
#include "library/filing/LibraryFolder.h"

#include "library/files/FileOps.h"
#include "library/files/LibraryLayout.h"
#include "library/settings/CategoryFile.h"
#include "library/store/PictureStore.h"
#include "library/store/StorePassword.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace LibraryFolder {

namespace {
QString& folder() {
    static QString value = QDir::currentPath();
    return value;
}
} // namespace

void enter(const QString& path) {
    // Made absolute before the current directory changes: "lib" entered from /home/u is kept as
    // /home/u/lib.
    folder() = QDir(path).absolutePath();
    QDir::setCurrent(folder());
}

QString path() {
    return folder();
}

QString categoryFilePath() {
    return folder() + u'/' + LibraryLayout::kCategoryFileName;
}

QString dataDirectory() {
    return folder() + u'/' + LibraryLayout::kDataFolderName + u'/';
}

// A missing folder also gives false, since access fails on it.
bool canBeWritten() {
    return ::access(QFile::encodeName(path()).constData(), W_OK) == 0 &&
           ::access(QFile::encodeName(dataDirectory()).constData(), W_OK) == 0;
}

QString picturePath(const QString& fileName) {
    return LibraryLayout::isPlainFileName(fileName) ? dataDirectory() + fileName : QString();
}

bool createEmpty(const QString& folder, QString* error) {
    const QString store = QDir(folder).filePath(LibraryLayout::kStoreFileName);
    // Checked before anything is made, so a password problem leaves the disk untouched.
    if (const QString problem = storePasswordProblem(); !problem.isEmpty()) {
        *error = problem;
        return false;
    }
    // Folders made here are their owner's alone; one the user made keeps its mode.
    for (const QString& made : {folder, QDir(folder).filePath(LibraryLayout::kDataFolderName)}) {
        QString reason;
        if (!FileOps::makeFolder(made, FileOps::kOwnerOnlyFolder, &reason)) {
            *error = QStringLiteral("无法创建文件夹 ") + made + QStringLiteral("：") + reason;
            return false;
        }
    }
    QString password = storePassword();
    const bool created = PictureStore::create(store, password, PictureStore::pictureFields(), error);
    // Wiped before the result is looked at, so a failed creation does not skip it.
    wipePassword(password);
    if (!created)
        return false;
    // One category to begin with, so that the first picture can be added at once.
    const QString categories = QDir(folder).filePath(LibraryLayout::kCategoryFileName);
    if (!QFileInfo::exists(categories) &&
        !CategoryFile::save(categories, {CategoryFile::padded(kFirstCategory)}, error)) {
        *error = QStringLiteral("无法写入分类文件 ") + categories + QStringLiteral("：") + *error;
        // The store must not exist beforehand, so one left here would block a second try; the
        // folders stay.
        QFile::remove(store);
        return false;
    }
    return true;
}

} // namespace LibraryFolder
