/*
 * Passes a window's placement bytes unchanged to and from the library folder's entry in one fixed
 * settings place.
 */
#include "library/settings/WindowPlacementSetting.h"

#include "library/settings/LibrarySettingsFile.h"

namespace WindowPlacementSetting {

namespace {
const LibrarySettingsFile::Place kPlace{QStringLiteral("windows.ini"), QStringLiteral("windows")};
}

QByteArray placementOf(const QString& libraryFolder) {
    // Without an entry the QVariant is invalid, which toByteArray() turns into an empty array.
    return LibrarySettingsFile::valueOf(kPlace, libraryFolder).toByteArray();
}

bool keepPlacement(const QString& libraryFolder, const QByteArray& placement, QString* error) {
    return LibrarySettingsFile::keep(kPlace, libraryFolder, placement, error);
}

} // namespace WindowPlacementSetting
