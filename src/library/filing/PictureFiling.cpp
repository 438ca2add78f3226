#include "library/filing/PictureFiling.h"

#include "library/files/FileOps.h"
#include "library/files/LibraryLayout.h"
#include "library/files/Trash.h"
#include "library/pictures/PictureDecoder.h"
#include "library/store/PictureStore.h"
#include "library/text/TextRules.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <optional>

namespace PictureFiling {

namespace {

// A copy being added, and a file whose record is being removed, wait under these names.
const QString kAddingPrefix = QStringLiteral(".adding-");
const QString kRemovingPrefix = QStringLiteral(".removing-");

// The library name for record `record` added from `sourcePath`: its number and the source's
// extension, with "-2", "-3", ... after the number while that name is taken (after a removal the
// records keep their names, so a later record may already hold the plain one).
QString freeFileName(int record, const QString& sourcePath, const QString& dataDirectory,
                     const QSet<QString>& taken) {
    QString name = TextRules::newFileName(record, sourcePath);
    for (int k = 2; taken.contains(name) || QFileInfo::exists(dataDirectory + name); ++k)
        name = TextRules::integerToText(record) + u'-' + TextRules::integerToText(k) +
               TextRules::pathExtension(sourcePath);
    return name;
}

// The file names the records hold.
QSet<QString> namesInStore(PictureStore& store) {
    const QStringList names = store.readTextColumn(2);
    return QSet<QString>(names.cbegin(), names.cend());
}

} // namespace

int addPicture(PictureStore& store, const QString& dataDirectory, const QString& sourcePath,
               const QString& category, const QString& description, bool favourite, QString* error) {
    return addPictures(store, dataDirectory, {{sourcePath, category, description, favourite}}, error);
}

int addPictures(PictureStore& store, const QString& dataDirectory, const QList<NewPicture>& pictures,
                QString* error, const std::function<bool(int copied)>& copied) {
    error->clear();
    if (!store.isOpen()) {
        *error = QStringLiteral("图片数据库没有打开");
        return 0;
    }
    const int first = store.recordCount() + 1;
    QSet<QString> taken = namesInStore(store);
    QStringList names, temporaries;
    QList<QList<QVariant>> records;
    const auto removeCopies = [&] {
        for (const QString& temporary : temporaries)
            QFile::remove(temporary);
    };
    QString reason;
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        const NewPicture& picture = pictures[i];
        const int record = first + int(i);
        const QString name = freeFileName(record, picture.sourcePath, dataDirectory, taken);
        taken.insert(name);
        temporaries.append(dataDirectory + kAddingPrefix + name);
        if (!FileOps::copyFile(picture.sourcePath, temporaries.last(), &reason, FileOps::Flush::Later)) {
            removeCopies();
            *error = QStringLiteral("复制图片文件失败：") +
                     (pictures.size() > 1 ? picture.sourcePath + QStringLiteral("：") : QString()) + reason;
            return 0;
        }
        names.append(name);
        records.append({TextRules::integerToText(record), name, picture.category, picture.description,
                        picture.favourite});
        if (copied && !copied(int(i) + 1)) {
            removeCopies();
            return 0;
        }
    }
    if (!FileOps::flushFileSystemOf(dataDirectory, &reason)) {
        removeCopies();
        *error = QStringLiteral("复制图片文件失败：") + reason;
        return 0;
    }
    if (!store.appendRecords(records, &reason)) {
        removeCopies();
        *error = QStringLiteral("写入图片数据库失败：") + reason;
        return 0;
    }
    // The records are stored: from here on the pictures are finished, now or at the next start-up.
    for (qsizetype i = 0; i < names.size(); ++i)
        if (!FileOps::moveReplacing(temporaries[i], dataDirectory + names[i], &reason, FileOps::Flush::Later))
            *error = QStringLiteral("图片文件暂时没有放到位，下次启动时补上：") + reason;
    FileOps::flushFolder(dataDirectory);
    return first;
}

const QStringList& pictureExtensions() {
    static const QStringList kExtensions{
        QStringLiteral(".jpg"),  QStringLiteral(".jpeg"), QStringLiteral(".gif"),  QStringLiteral(".png"),
        QStringLiteral(".bmp"),  QStringLiteral(".webp"), QStringLiteral(".avif"), QStringLiteral(".heic"),
        QStringLiteral(".heif"), QStringLiteral(".tif"),  QStringLiteral(".tiff"), QStringLiteral(".jxl")};
    return kExtensions;
}

bool hasPictureExtension(const QString& path) {
    return pictureExtensions().contains(TextRules::pathExtension(path), Qt::CaseInsensitive);
}

QString pictureExtensionOf(const QByteArray& bytes) {
    using Format = PictureDecoder::Format;
    switch (PictureDecoder::detectFormat(bytes)) {
    case Format::Jpeg:
        return QStringLiteral(".jpg");
    case Format::Png:
        return QStringLiteral(".png");
    case Format::Gif:
        return QStringLiteral(".gif");
    case Format::Webp:
        return QStringLiteral(".webp");
    case Format::Bmp:
        return QStringLiteral(".bmp");
    case Format::Heif:
        return QStringLiteral(".heic");
    case Format::Tiff:
        return QStringLiteral(".tif");
    case Format::Jxl:
        return QStringLiteral(".jxl");
    case Format::Ico:
    case Format::Cur:
    case Format::Pcx:
    case Format::Unknown:
        break;
    }
    return {};
}

QString pictureFileFilter() {
    QStringList patterns;
    for (const QString& extension : pictureExtensions())
        patterns.append(u'*' + extension);
    return QStringLiteral("图片文件|") + patterns.join(u';') + QStringLiteral("|所有文件|*");
}

bool removePicture(PictureStore& store, const QString& dataDirectory, int record, QString* error,
                   Disposal disposal, RemovedPicture* removed) {
    error->clear();
    if (!store.isOpen() || record < 1 || record > store.recordCount()) {
        *error = QStringLiteral("记录 %1 不存在").arg(record);
        return false;
    }
    store.goTo(record);
    const QString name = store.readText(2);
    RemovedPicture fields{record, name, store.readText(3), store.readText(4), store.readLogical(5), {}};
    const QString file = dataDirectory + name, waiting = dataDirectory + kRemovingPrefix + name;
    // The file steps aside first, so that a stop at any moment leaves it where the settling finds
    // it: back in place while the record stands, deleted once the record is gone.
    const bool hasFile = LibraryLayout::isPlainFileName(name) && QFileInfo(file).isFile();
    if (hasFile && !FileOps::moveReplacing(file, waiting, error))
        return false;
    if (!store.removeRecord(record, 1, error)) {
        // Should the file not go back now, the next settling puts it back: its record stands.
        if (hasFile)
            FileOps::moveReplacing(waiting, file);
        return false;
    }
    if (hasFile && disposal == Disposal::Delete && !FileOps::deleteFile(waiting))
        *error = QStringLiteral("图片文件暂时没有删除，下次启动时补上：") + waiting;
    QString why;
    if (hasFile && disposal == Disposal::Trash && !Trash::moveToTrash(waiting, file, &why, &fields.trashed))
        *error =
            QStringLiteral("图片文件没能移到回收站（") + why + QStringLiteral("），暂时留在：") + waiting;
    FileOps::flushFolder(dataDirectory);
    // Without it the record cannot come back with its picture; the removal itself stands.
    if (!fields.trashed.file.isEmpty())
        store.keepRemoved(fields);
    // The picker's thumbnail and pick go with the record; one left behind would only be made anew,
    // so a failure here loses nothing.
    store.forgetFile(name);
    if (removed)
        *removed = fields;
    return true;
}

int restorePicture(PictureStore& store, const QString& dataDirectory, const RemovedPicture& removed,
                   QString* error) {
    error->clear();
    if (!store.isOpen()) {
        *error = QStringLiteral("图片数据库没有打开");
        return 0;
    }
    if (removed.trashed.file.isEmpty() || !LibraryLayout::isPlainFileName(removed.fileName)) {
        *error = QStringLiteral("这张图片没有放进回收站，无法恢复");
        return 0;
    }
    if (namesInStore(store).contains(removed.fileName)) {
        *error = QStringLiteral("图库中已有同名的图片文件：") + removed.fileName;
        return 0;
    }
    // The picture first: should the record then not be stored, the picture goes back to the trash;
    // should the program stop in between, the picture is in the data folder, where the check finds
    // it, not lost.
    const QString file = dataDirectory + removed.fileName;
    // Put back by the desktop meanwhile: the record follows its picture.
    if (!QFileInfo::exists(removed.trashed.file) && FileOps::isFileNotLink(file))
        return reinstateRecord(store, removed, error);
    if (!Trash::restore(removed.trashed, file, error))
        return 0;
    const int record = reinstateRecord(store, removed, error);
    if (record == 0) {
        if (!Trash::moveToTrash(file, file))
            *error += QStringLiteral("；图片文件留在：") + file;
        return 0;
    }
    FileOps::flushFolder(dataDirectory);
    return record;
}

int reinstateRecord(PictureStore& store, const RemovedPicture& removed, QString* error) {
    const int record = std::clamp(removed.record, 1, store.recordCount() + 1);
    if (!store.insertRecord(record,
                            {TextRules::integerToText(record), removed.fileName, removed.category,
                             removed.description, removed.favourite},
                            1, error))
        return 0;
    store.forgetRemoved(removed.trashed.file);
    return record;
}

QList<RemovedPicture> picturesBackFromTheTrash(PictureStore& store, const QString& dataDirectory) {
    QList<RemovedPicture> back;
    const QList<RemovedPicture> kept = store.keptRemoved();
    if (kept.isEmpty())
        return back;
    const QSet<QString> named = namesInStore(store);
    for (const RemovedPicture& removed : kept) {
        if (QFileInfo::exists(removed.trashed.file))
            continue; // still in the trash
        if (LibraryLayout::isPlainFileName(removed.fileName) && !named.contains(removed.fileName) &&
            FileOps::isFileNotLink(dataDirectory + removed.fileName))
            back.append(removed);
        else
            store.forgetRemoved(removed.trashed.file);
    }
    return back;
}

bool isInterruptedChange(const QString& fileName) {
    return fileName.startsWith(kAddingPrefix) || fileName.startsWith(kRemovingPrefix);
}

QList<SettledCopy> finishInterruptedChanges(PictureStore& store, const QString& dataDirectory,
                                            QStringList& files) {
    QList<SettledCopy> settled;
    if (!store.isOpen())
        return settled;
    std::optional<QSet<QString>> named; // read when the first set-aside file turns up
    for (const QString& copy : FileOps::listHiddenFiles(dataDirectory)) {
        if (!isInterruptedChange(copy))
            continue;
        if (!named)
            named = namesInStore(store);
        const QString name =
            copy.mid(copy.startsWith(kAddingPrefix) ? kAddingPrefix.size() : kRemovingPrefix.size());
        files.removeAll(dataDirectory + copy);
        // A name a record holds was added, or its removal was not stored: the file belongs in place.
        if (named->contains(name)) {
            const bool moved = FileOps::moveReplacing(dataDirectory + copy, dataDirectory + name);
            if (moved && !files.contains(dataDirectory + name))
                files.append(dataDirectory + name);
            settled.append({copy, name, moved});
        } else if (copy.startsWith(kAddingPrefix)) {
            settled.append({copy, QString(), FileOps::deleteFile(dataDirectory + copy)});
        } else {
            // A removed record's picture: restorable from the trash to its place, as a removal that
            // was not cut short leaves it.
            settled.append({copy, QString(), Trash::moveToTrash(dataDirectory + copy, dataDirectory + name)});
        }
    }
    return settled;
}

} // namespace PictureFiling
