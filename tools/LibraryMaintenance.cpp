#include "LibraryMaintenance.h"

#include "DescriptionsFile.h"
#include "LibraryAccess.h"
#include "NewPassword.h"
#include "PathChecks.h"
#include "ShownText.h"
#include "library/files/FileOps.h"
#include "library/files/LibraryLayout.h"
#include "library/filing/PictureFiling.h"
#include "library/store/StorePassword.h"
#include "library/text/TextRules.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSet>

#include <sys/stat.h>

namespace LibraryMaintenance {

namespace {

using LibraryAccess::dataPath;
using LibraryAccess::storePath;
using LibraryAccess::Use;

// The name a file is written under before it replaces `path` in one step.
QString partialName(const QString& path) {
    const QFileInfo info(path);
    return info.dir().filePath(QStringLiteral(".") + info.fileName() + QStringLiteral(".partial"));
}

// Removes a folder being written, with all it holds, unless it was finished.
struct RemoveFolderUnlessDone {
    QString folder;
    bool done = false;
    ~RemoveFolderUnlessDone() {
        if (!done)
            QDir(folder).removeRecursively();
    }
};

bool isEmptyOrNewFolder(const QString& folder) {
    const QFileInfo info(folder);
    return !info.exists() || (info.isDir() && QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden |
                                                                   QDir::System | QDir::NoDotAndDotDot));
}

} // namespace

int exportTo(const QString& library, const QString& folder, QTextStream& out, QTextStream& err) {
    if (!isEmptyOrNewFolder(folder)) {
        err << "picture-store: " << folder << " is not an empty folder; nothing was written" << Qt::endl;
        return 1;
    }
    LibraryAccess::OpenLibrary opened;
    if (!LibraryAccess::open(library, Use::Maintaining, opened, err))
        return 1;
    // Everything is written into a hidden folder beside FOLDER, which becomes FOLDER only once every
    // file in it is whole and on the disk: a full disk leaves no truncated picture behind.
    const QString target = QDir::cleanPath(QFileInfo(folder).absoluteFilePath()),
                  partial = partialName(target);
    QDir(partial).removeRecursively(); // left by an export that was stopped
    RemoveFolderUnlessDone cleanUp{partial};
    // The export holds the library's pictures and descriptions in the clear: it is the user's
    // alone, as the library is.
    QString made;
    if (!FileOps::makeFolder(partial, FileOps::kOwnerOnlyFolder, &made)) {
        err << "picture-store: cannot create " << partial << ": " << made << "; nothing was exported"
            << Qt::endl;
        return 1;
    }
    PictureStore& store = opened.store;
    QList<DescriptionsFile::Entry> entries;
    QSet<QString> written;
    int missing = 0;
    for (int n = 1; n <= store.recordCount(); ++n) {
        store.goTo(n);
        const QString name = store.readText(2);
        entries.append({name, store.readText(4), store.readText(3), store.readLogical(5), 0});
        QString reason;
        if (!LibraryLayout::isPlainFileName(name) || name == DescriptionsFile::kFileName)
            reason = QStringLiteral("the name is no file name of the data folder");
        else if (written.contains(name))
            reason = QStringLiteral("an earlier record names the same file");
        else if (QFileInfo(dataPath(library) + name).isSymLink())
            reason = QStringLiteral("it is a symbolic link, no picture file of the library");
        else if (!FileOps::isFileNotLink(dataPath(library) + name))
            reason = QStringLiteral("the file is missing");
        if (!reason.isEmpty()) {
            err << "picture-store: record " << n << ": picture file \"" << ShownText::escaped(name)
                << "\" not exported: " << reason << Qt::endl;
            ++missing;
            continue;
        }
        if (!FileOps::copyFile(dataPath(library) + name, QDir(partial).filePath(name), &reason,
                               FileOps::Flush::Later)) {
            err << "picture-store: cannot export data/" << ShownText::escaped(name) << ": " << reason
                << "; nothing was exported" << Qt::endl;
            return 1;
        }
        written.insert(name);
    }
    QString reason;
    if (!FileOps::writeFileAtomically(QDir(partial).filePath(DescriptionsFile::kFileName),
                                      DescriptionsFile::write(entries), &reason) ||
        !FileOps::flushFileSystemOf(partial, &reason) || !FileOps::moveReplacing(partial, target, &reason)) {
        err << "picture-store: cannot write " << folder << ": " << reason << "; nothing was exported"
            << Qt::endl;
        return 1;
    }
    cleanUp.done = true;
    out << "exported " << written.size() << " pictures and " << DescriptionsFile::kFileName << " with "
        << entries.size() << " records to " << folder << Qt::endl;
    return missing > 0 ? 1 : 0;
}

int backup(const QString& library, const QString& archive, QTextStream& out, QTextStream& err) {
    // A backup never replaces anything: a mistyped target would be lost, the store itself among them.
    if (QFileInfo::exists(archive) || QFileInfo(archive).isSymLink()) {
        err << "picture-store: " << archive
            << " exists already; give the backup a new file name; nothing was written" << Qt::endl;
        return 1;
    }
    if (PathChecks::isSameOrInside(archive, library)) {
        err << "picture-store: " << archive << " lies inside the library folder " << library
            << "; keep the backup outside it; nothing was written" << Qt::endl;
        return 1;
    }
    LibraryAccess::OpenLibrary opened;
    if (!LibraryAccess::open(library, Use::Maintaining, opened, err))
        return 1;
    // The archive holds the library as the program would find it: adds and removals settled.
    QStringList files;
    PictureFiling::finishInterruptedChanges(opened.store, dataPath(library), files);
    // The data folder's own files, named one by one: a link there is no picture of the library
    // (archived, it would restore as a link to a file outside).
    QStringList members{LibraryLayout::kStoreFileName, LibraryLayout::kDataFolderName};
    for (const QString& name : FileOps::listFiles(dataPath(library))) {
        if (FileOps::isFileNotLink(dataPath(library) + name))
            members.append(LibraryLayout::kDataFolderName + u'/' + name);
        else
            err << "picture-store: data/" << ShownText::escaped(name)
                << " is no file of the library (a link?); not archived" << Qt::endl;
    }
    if (QFileInfo::exists(QDir(library).filePath(LibraryLayout::kCategoryFileName)))
        members.append(LibraryLayout::kCategoryFileName);
    const QString target = QFileInfo(archive).absoluteFilePath(), partial = partialName(target);
    QProcess tar;
    // The archive is the user's alone, as the library is, whatever the umask.
    tar.setChildProcessModifier([] { ::umask(077); });
    tar.start(QStringLiteral("tar"),
              QStringList{QStringLiteral("--create"), QStringLiteral("--gzip"), QStringLiteral("--file"),
                          partial, QStringLiteral("--directory"), library, QStringLiteral("--no-recursion"),
                          QStringLiteral("--")} +
                  members);
    const bool finished = tar.waitForFinished(-1);
    QString reason;
    if (!finished || tar.exitStatus() != QProcess::NormalExit || tar.exitCode() != 0) {
        err << "picture-store: tar could not write " << archive << ": "
            << (tar.error() == QProcess::FailedToStart
                    ? QStringLiteral("tar is not installed")
                    : QString::fromLocal8Bit(tar.readAllStandardError()).trimmed())
            << Qt::endl;
    } else if (FileOps::flushFileSystemOf(QFileInfo(target).path(), &reason) &&
               FileOps::moveReplacing(partial, target, &reason)) {
        out << "backed up " << opened.store.recordCount() << " records with their pictures to " << archive
            << Qt::endl;
        return 0;
    } else {
        err << "picture-store: cannot write " << archive << ": " << reason << Qt::endl;
    }
    QFile::remove(partial);
    return 1;
}

int remove(const QString& library, const QString& record, QTextStream& out, QTextStream& err) {
    LibraryAccess::OpenLibrary opened;
    if (!LibraryAccess::open(library, Use::Maintaining, opened, err))
        return 1;
    const int number = TextRules::textToInteger(record);
    if (TextRules::integerToText(number) != record || number < 1 || number > opened.store.recordCount()) {
        err << "picture-store: no record " << record << "; the library holds records 1 to "
            << opened.store.recordCount() << Qt::endl;
        return 1;
    }
    opened.store.goTo(number);
    const QString name = opened.store.readText(2);
    QString reason;
    if (!PictureFiling::removePicture(opened.store, dataPath(library), number, &reason)) {
        err << "picture-store: record " << number << " not removed: " << reason << Qt::endl;
        return 1;
    }
    if (!reason.isEmpty())
        err << "picture-store: " << reason << Qt::endl;
    out << "removed record " << number << " (data/" << ShownText::escaped(name) << "); the library holds "
        << opened.store.recordCount() << " records" << Qt::endl;
    return 0;
}

int rekey(const QString& library, QTextStream& out, QTextStream& err) {
    LibraryAccess::OpenLibrary opened;
    if (!LibraryAccess::open(library, Use::Maintaining, opened, err))
        return 1;
    std::optional<QString> password = readNewPassword(err);
    if (!password)
        return 1;
    const QString store = storePath(library), partial = partialName(store);
    // A copy left by a rekey that was stopped is of no use: the store it came from is still in place.
    QFile::remove(partial);
    QFile::remove(partial + QStringLiteral("-journal"));
    QString reason;
    bool done = opened.store.copyTo(partial, *password, &reason);
    if (done) {
        // The new file must open with the new password and hold every record before it replaces the store.
        PictureStore copy;
        if (!copy.open(partial, *password, &reason)) {
            done = false;
        } else if (copy.recordCount() != opened.store.recordCount()) {
            done = false;
            reason = QStringLiteral("the new file lacks records");
        }
    }
    wipePassword(*password);
    opened.store.close();
    if (done && FileOps::moveReplacing(partial, store, &reason)) {
        out << "the password of " << store
            << " is changed; set PICTURE_STORE_PASSWORD to it for picture-store" << Qt::endl;
        return 0;
    }
    QFile::remove(partial);
    err << "picture-store: the password is not changed: " << reason << Qt::endl;
    return 1;
}

} // namespace LibraryMaintenance
