/*
 * Keeps one window placement per library folder in an INI file through QSettings, with the
 * folder's path, made into a single key, as the link between keeping and finding it.
 */
#include "library/settings/WindowPlacementSetting.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

namespace WindowPlacementSetting {

namespace {

QString settingsFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/picture-manager/windows.ini");
}

// A folder's key: its absolute path, percent-encoded so that its slashes make no groups.
QString keyOf(const QString& libraryFolder) {
    // Both directions must build the same key: "/data/Pics/" and "/data/Pics" both give
    // "windows/%2Fdata%2FPics". Symbolic links are not resolved, so a link and its target have
    // separate entries.
    const QString path = QDir::cleanPath(QDir(libraryFolder).absolutePath());
    return QStringLiteral("windows/") + QString::fromLatin1(QUrl::toPercentEncoding(path));
}

} // namespace

QByteArray placementOf(const QString& libraryFolder) {
    const QSettings settings(settingsFile(), QSettings::IniFormat);
    return settings.value(keyOf(libraryFolder)).toByteArray();
}

bool keepPlacement(const QString& libraryFolder, const QByteArray& placement, QString* error) {
    QSettings settings(settingsFile(), QSettings::IniFormat);
    settings.setValue(keyOf(libraryFolder), placement);
    // setValue() only changes the settings in memory; sync() writes them out, and only then does
    // status() tell whether that worked.
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return true;
    if (error)
        *error = QStringLiteral("无法写入设置文件 %1").arg(QDir::toNativeSeparators(settingsFile()));
    return false;
}

} // namespace WindowPlacementSetting
