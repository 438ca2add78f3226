#pragma once

#include <QByteArray>
#include <QString>

// Where the window of each library was last (its size, place and whether it was maximised, as
// Qt's saveGeometry() puts them), kept in the user's settings file
// $XDG_CONFIG_HOME/picture-manager/windows.ini, one entry per library folder.
namespace WindowPlacementSetting {

// The placement kept for the library at `libraryFolder`; empty when none is.
QByteArray placementOf(const QString& libraryFolder);
// Keeps `placement` for the library; false with the reason when the file cannot be written.
bool keepPlacement(const QString& libraryFolder, const QByteArray& placement, QString* error = nullptr);

} // namespace WindowPlacementSetting
