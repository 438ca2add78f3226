#include "library/settings/CategoryFile.h"

#include "library/files/FileOps.h"
#include "library/settings/Gb18030.h"
#include "library/settings/ProfileDocument.h"
#include "library/settings/ProfileFile.h"

#include <QFileInfo>

namespace CategoryFile {

namespace {
const QString kKey = QStringLiteral("项目文本");
const QString kPadding = QStringLiteral("       ");
} // namespace

QString padded(const QString& name) {
    return kPadding + name + kPadding;
}

QStringList load(const QString& file) {
    const ProfileDocument doc = ProfileFile::read(file);
    QStringList items;
    for (const QString& section : doc.sectionNames())
        items.append(padded(doc.value(section, kKey, QString())));
    return items;
}

bool save(const QString& file, const QStringList& itemTexts, QString* error) {
    if (itemTexts.isEmpty()) {
        if (!QFileInfo::exists(file) || FileOps::deleteFile(file))
            return true;
        if (error)
            *error = QStringLiteral("无法删除 ") + file;
        return false;
    }
    ProfileDocument doc;
    for (const QString& item : itemTexts)
        doc.setValue(item, kKey, item);
    // A file that holds these categories already is left as it is, in whatever form it has: a
    // library that may only be read is quit without a word, and nothing is written for nothing.
    if (load(file) == itemTexts)
        return true;
    return FileOps::writeFileAtomically(file, Gb18030::encode(doc.toText()), error);
}

} // namespace CategoryFile
