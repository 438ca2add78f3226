/*
 * Turns a library folder into an opened store in a fixed order: folder, lock, store, record
 * layout. The first step that fails says why and ends it. Lock and store go into the caller's
 * OpenLibrary, which has to live as long as the work on them.
 */
#include "LibraryAccess.h"

#include "library/files/LibraryLayout.h"
#include "library/store/StorePassword.h"

#include <QDir>
#include <QFileInfo>

namespace LibraryAccess {

QString storePath(const QString& library) {
    return QDir(library).filePath(LibraryLayout::kStoreFileName);
}

QString dataPath(const QString& library) {
    return QDir(library).filePath(LibraryLayout::kDataFolderName) + u'/';
}

bool open(const QString& library, Use use, OpenLibrary& opened, QTextStream& err) {
    if (!QFileInfo(library).isDir()) {
        err << "picture-store: no library folder " << library << Qt::endl;
        return false;
    }
    QString reason;
    // Reading fails the first test, so it never asks for the lock. For maintaining, the lock is
    // held before the store is opened, so no other holder changes the store in between.
    if (use == Use::Maintaining && opened.lock.acquire(library, &reason) != LibraryLock::Result::Held) {
        err << "picture-store: " << reason << "; nothing changed" << Qt::endl;
        return false;
    }
    if (!openWithStorePassword(opened.store, storePath(library), &reason)) {
        err << "picture-store: cannot open " << storePath(library) << ": " << reason << Qt::endl;
        return false;
    }
    // What changes a library reads its pictures' fields; a store without them is left alone.
    const QStringList problems = opened.store.layoutProblems(PictureStore::pictureFields());
    if (use == Use::Maintaining && !problems.isEmpty()) {
        err << "picture-store: " << storePath(library) << " holds no picture records ("
            << problems.join(QStringLiteral(", ")) << "); nothing changed" << Qt::endl;
        return false;
    }
    return true;
}

} // namespace LibraryAccess
