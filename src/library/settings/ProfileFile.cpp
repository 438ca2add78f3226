/*
 * Joins the file, GB18030 and profile layers into single calls; each call reads and parses the
 * whole file again, so several lookups are cheaper on one document from read().
 */
#include "library/settings/ProfileFile.h"

#include "library/files/FileOps.h"
#include "library/settings/Gb18030.h"
#include "library/settings/ProfileDocument.h"

namespace ProfileFile {

ProfileDocument read(const QString& path) {
    return ProfileDocument::fromText(Gb18030::decode(FileOps::readWholeFile(path)));
}

QStringList sectionNames(const QString& path) {
    return read(path).sectionNames();
}

QString readValue(const QString& path, const QString& section, const QString& key, const QString& fallback) {
    return read(path).value(section, key, fallback);
}

bool writeValue(const QString& path, const QString& section, const QString& key, const QString& value,
                QString* error) {
    // The document is read afresh just before the change, so the other sections and keys are
    // written back as the file has them now.
    ProfileDocument doc = read(path);
    doc.setValue(section, key, value);
    return FileOps::writeFileAtomically(path, Gb18030::encode(doc.toText()), error);
}

} // namespace ProfileFile
