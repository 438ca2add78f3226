#include "PictureFiling.h"

#include "FileOps.h"
#include "PictureStore.h"
#include "TextRules.h"

#include <QFile>

namespace PictureFiling {

namespace {
const QString kTemporaryPrefix = QStringLiteral(".adding-");
}

int addPicture(PictureStore& store, const QString& dataDirectory, const QString& sourcePath,
               const QString& category, const QString& description, bool favourite, QString* error) {
    if (!store.isOpen()) {
        *error = QStringLiteral("图片数据库没有打开");
        return 0;
    }
    const int record = store.recordCount() + 1;
    const QString name = TextRules::newFileName(record, sourcePath);
    const QString target = dataDirectory + name;
    const QString temporary = dataDirectory + kTemporaryPrefix + name;
    QString reason;
    if (!FileOps::copyFile(sourcePath, temporary, &reason)) {
        QFile::remove(temporary);
        *error = QStringLiteral("复制图片文件失败：") + reason;
        return 0;
    }
    if (!FileOps::moveReplacing(temporary, target, &reason)) {
        *error = QStringLiteral("复制图片文件失败：") + reason;
        QFile::remove(temporary);
        return 0;
    }
    const QList<QVariant> fields{TextRules::integerToText(record), name, category, description, favourite};
    if (!store.appendRecord(fields, &reason)) {
        QFile::remove(target);
        *error = QStringLiteral("写入图片数据库失败：") + reason;
        return 0;
    }
    return record;
}

bool hasPictureExtension(const QString& path) {
    static const QStringList kExtensions{QStringLiteral(".jpg"), QStringLiteral(".jpeg"),
                                         QStringLiteral(".gif"), QStringLiteral(".png"),
                                         QStringLiteral(".bmp")};
    return kExtensions.contains(TextRules::pathExtension(path), Qt::CaseInsensitive);
}

void removeInterruptedCopies(const QString& dataDirectory) {
    const QStringList names = FileOps::listFiles(dataDirectory);
    for (const QString& name : names)
        if (name.startsWith(kTemporaryPrefix))
            FileOps::deleteFile(dataDirectory + name);
}

} // namespace PictureFiling
