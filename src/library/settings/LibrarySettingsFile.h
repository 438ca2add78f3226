#pragma once

#include <QString>
#include <QVariant>

// A settings file of the user's, $XDG_CONFIG_HOME/picture-manager/NAME, that keeps one entry per
// library folder in its group.
namespace LibrarySettingsFile {

struct Place {
    QString name;
    QString group;
};

// The entry kept for `libraryFolder`; invalid when there is none.
QVariant valueOf(const Place& place, const QString& libraryFolder);
// Keeps `value` for the library (an invalid one removes the entry) and writes the file; false
// with the reason when it cannot be written.
bool keep(const Place& place, const QString& libraryFolder, const QVariant& value, QString* error = nullptr);

} // namespace LibrarySettingsFile
