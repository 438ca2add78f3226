/*
 * Compares paths as text after resolving the links in the part that exists and appending the
 * missing rest.
 */
#include "PathChecks.h"

#include <QDir>
#include <QFileInfo>

namespace PathChecks {

QString resolved(const QString& path) {
    QString existing = QFileInfo(path).absoluteFilePath();
    QString rest;
    // Walk up to the deepest part that exists; a dangling link counts as existing.
    while (!QFileInfo::exists(existing) && !QFileInfo(existing).isSymLink()) {
        const QFileInfo info(existing);
        if (info.path() == existing)
            return QDir::cleanPath(path);
        // With /lib a link to /srv and /lib/new/x missing from new on, rest ends as new/x and the
        // result is /srv/new/x.
        rest = rest.isEmpty() ? info.fileName() : info.fileName() + u'/' + rest;
        existing = info.path();
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    const QString base = canonical.isEmpty() ? existing : canonical;
    return QDir::cleanPath(rest.isEmpty() ? base : base + u'/' + rest);
}

bool isSameOrInside(const QString& path, const QString& folder) {
    const QString inner = resolved(path), outer = resolved(folder);
    // The slash keeps /lib2 from counting as inside /lib.
    return inner == outer || inner.startsWith(outer.endsWith(u'/') ? outer : outer + u'/');
}

} // namespace PathChecks
