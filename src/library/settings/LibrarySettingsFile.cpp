/*
 * Keeps one QVariant per library folder in an INI file below the user's config directory. Each
 * call opens its own QSettings, so nothing is held between calls, and both functions build the key
 * alike, so an entry is found under the folder it was kept for.
 */
#include "library/settings/LibrarySettingsFile.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

namespace LibrarySettingsFile {

namespace {

// A folder's key: its absolute path, percent-encoded so that its slashes make no groups.
QString keyOf(const QString& group, const QString& libraryFolder) {
    // Different spellings of a folder share one key: "/a/./b/" and "/a/b" both end as "%2Fa%2Fb".
    const QString folder = QDir::cleanPath(QDir(libraryFolder).absolutePath());
    return group + u'/' + QString::fromLatin1(QUrl::toPercentEncoding(folder));
}

QString path(const Place& place) {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/picture-manager/") + place.name;
}

} // namespace

QVariant valueOf(const Place& place, const QString& libraryFolder) {
    const QSettings settings(path(place), QSettings::IniFormat);
    return settings.value(keyOf(place.group, libraryFolder));
}

bool keep(const Place& place, const QString& libraryFolder, const QVariant& value, QString* error) {
    QSettings settings(path(place), QSettings::IniFormat);
    if (value.isValid())
        settings.setValue(keyOf(place.group, libraryFolder), value);
    else
        settings.remove(keyOf(place.group, libraryFolder));
    // Writes now what so far is changed in memory, so that status() can tell of a failed write.
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return true;
    if (error)
        *error = QStringLiteral("无法写入设置文件 %1").arg(QDir::toNativeSeparators(path(place)));
    return false;
}

} // namespace LibrarySettingsFile
