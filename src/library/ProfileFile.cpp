/*
 * Reads and changes single values in a GB18030 profile file. Nothing is cached: each call loads
 * and parses the whole file, and a write puts the whole text back.
 */
#include "ProfileFile.h"

#include "FileOps.h"
#include "Gb18030.h"
#include "ProfileDocument.h"

namespace ProfileFile {

namespace {
ProfileDocument load(const QString& path) {
    return ProfileDocument::fromText(Gb18030::decode(FileOps::readWholeFile(path)));
}
} // namespace

QStringList sectionNames(const QString& path) {
    return load(path).sectionNames();
}

QString readValue(const QString& path, const QString& section, const QString& key, const QString& fallback) {
    // A blank section or key gives an empty string, not the fallback.
    if (section.trimmed().isEmpty() || key.trimmed().isEmpty())
        return QString();
    return load(path).value(section, key, fallback);
}

bool writeValue(const QString& path, const QString& section, const QString& key, const QString& value,
                QString* error) {
    // Loaded afresh so that the file's other entries are carried over into the rewritten text.
    ProfileDocument doc = load(path);
    doc.setValue(section, key, value);
    return FileOps::writeFileAtomically(path, Gb18030::encode(doc.toText()), error);
}

} // namespace ProfileFile
