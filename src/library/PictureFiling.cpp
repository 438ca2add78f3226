/*
 * Files pictures in an order that makes the stored record the point of no return. Before it, a
 * failure deletes the temporary copies; after it, a copy is only ever moved forward to its final
 * name. A single add is a batch of one, so both follow the same path. The start-up pass recognises
 * leftovers by the shared name prefix and lets the store decide whether each is moved or deleted.
 * Folder paths are joined to names directly, so `dataDirectory` must end with a separator.
 */
#include "PictureFiling.h"

#include "FileOps.h"
#include "PictureStore.h"
#include "TextRules.h"

#include <QFile>

namespace PictureFiling {

namespace {

// Put in front of the final name, so cutting it off gives back exactly the name the record holds.
const QString kTemporaryPrefix = QStringLiteral(".adding-");

// Shared by the extension check and the dialog filter, so the two can't disagree. The leading dots
// matter: the filter only puts a star in front.
const QStringList& pictureExtensions() {
    static const QStringList kExtensions{QStringLiteral(".jpg"), QStringLiteral(".jpeg"),
                                         QStringLiteral(".gif"), QStringLiteral(".png"),
                                         QStringLiteral(".bmp")};
    return kExtensions;
}

} // namespace

int addPicture(PictureStore& store, const QString& dataDirectory, const QString& sourcePath,
               const QString& category, const QString& description, bool favourite, QString* error) {
    return addPictures(store, dataDirectory, {{sourcePath, category, description, favourite}}, error);
}

int addPictures(PictureStore& store, const QString& dataDirectory, const QList<NewPicture>& pictures,
                QString* error) {
    error->clear();
    if (!store.isOpen()) {
        *error = QStringLiteral("图片数据库没有打开");
        return 0;
    }
    // With 41 records stored, a batch of three becomes 42, 43 and 44. The numbers go into the file
    // names before the records exist, so nothing else may append to the store meanwhile.
    const int first = store.recordCount() + 1;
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
        const QString name = TextRules::newFileName(record, picture.sourcePath);
        // Listed before the copying starts, so that a copy that breaks off halfway is removed too.
        temporaries.append(dataDirectory + kTemporaryPrefix + name);
        if (!FileOps::copyFile(picture.sourcePath, temporaries.last(), &reason, FileOps::Flush::Later)) {
            removeCopies();
            *error = QStringLiteral("复制图片文件失败：") +
                     (pictures.size() > 1 ? picture.sourcePath + QStringLiteral("：") : QString()) + reason;
            return 0;
        }
        names.append(name);
        // The values stand in the store's field order; the start-up pass relies on the name being
        // field 2.
        records.append({TextRules::integerToText(record), name, picture.category, picture.description,
                        picture.favourite});
    }
    // Must come before the records are stored: otherwise a power cut could leave a record whose
    // picture never reached the disk.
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
    // Returned even if a move failed. Callers must tell failure by 0, not by text in `error`.
    return first;
}

bool hasPictureExtension(const QString& path) {
    return pictureExtensions().contains(TextRules::pathExtension(path), Qt::CaseInsensitive);
}

QString pictureFileFilter() {
    QStringList patterns;
    for (const QString& extension : pictureExtensions())
        patterns.append(u'*' + extension);
    return QStringLiteral("图片文件|") + patterns.join(u';') + QStringLiteral("|所有文件|*");
}

bool isInterruptedAddCopy(const QString& fileName) {
    return fileName.startsWith(kTemporaryPrefix);
}

QList<SettledCopy> finishInterruptedAdds(PictureStore& store, const QString& dataDirectory,
                                         QStringList& files) {
    QList<SettledCopy> settled;
    if (!store.isOpen())
        return settled;
    for (const QString& copy : FileOps::listFiles(dataDirectory)) {
        if (!isInterruptedAddCopy(copy))
            continue;
        const QString name = copy.mid(kTemporaryPrefix.size());
        const int record = TextRules::textToInteger(name);
        bool stored = false;
        // The number is taken from the name and believed only if it is in range and builds the
        // same name again.
        if (record >= 1 && record <= store.recordCount() && name == TextRules::newFileName(record, name)) {
            store.goTo(record);
            // The number alone proves nothing: after an add that stored no record, a later picture
            // may have taken it.
            stored = store.readText(2) == name;
        }
        files.removeAll(dataDirectory + copy);
        if (stored) {
            const bool moved = FileOps::moveReplacing(dataDirectory + copy, dataDirectory + name);
            // The move may have replaced a file already listed, which must not be listed twice.
            if (moved && !files.contains(dataDirectory + name))
                files.append(dataDirectory + name);
            settled.append({copy, name, moved});
        } else {
            settled.append({copy, QString(), FileOps::deleteFile(dataDirectory + copy)});
        }
    }
    return settled;
}

} // namespace PictureFiling
