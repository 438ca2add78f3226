/*
 * Takes write permission away from a fixture's folder and the entries listed under it for the
 * object's lifetime, then puts the kept permissions back; m_paths and m_kept match by index.
 */
#include "ReadOnlyLibrary.h"

#include <QDirIterator>
#include <QFileInfo>

#include <unistd.h>

namespace {

constexpr QFile::Permissions kReadable = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
constexpr QFile::Permissions kSearchable = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;

} // namespace

ReadOnlyLibrary::ReadOnlyLibrary(const LibraryFixture& fixture) {
    QDirIterator files(fixture.path(), QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    m_paths = {fixture.path()};
    while (files.hasNext())
        m_paths.append(files.next());
    for (const QString& path : m_paths) {
        m_kept.append(QFile::permissions(path));
        const bool folder = QFileInfo(path).isDir();
        QFile::setPermissions(path, folder ? kReadable | kSearchable : kReadable);
    }
    // Root ignores permission bits, so the process changes its effective user, but only after the
    // changes that need ownership.
    if (::geteuid() == 0)
        m_actingAsAnother = ::seteuid(65534) == 0;
}

ReadOnlyLibrary::~ReadOnlyLibrary() {
    // Must come first: the other user may not change these files' permissions.
    if (m_actingAsAnother)
        (void)::seteuid(0);
    for (qsizetype i = 0; i < m_paths.size(); ++i)
        QFile::setPermissions(m_paths[i], m_kept[i]);
}
