/*
 * Holds a library's stamp as text in its folder's entry of one fixed settings place.
 */
#include "library/settings/StoreCheckSetting.h"

#include "library/settings/LibrarySettingsFile.h"

namespace StoreCheckSetting {

namespace {
const LibrarySettingsFile::Place kPlace{QStringLiteral("stores.ini"), QStringLiteral("stores")};
}

QString checkedStampOf(const QString& libraryFolder) {
    return LibrarySettingsFile::valueOf(kPlace, libraryFolder).toString();
}

bool keepCheckedStamp(const QString& libraryFolder, const QString& stamp, QString* error) {
    // An invalid QVariant makes keep() remove the entry, so an empty stamp is not stored as one.
    return LibrarySettingsFile::keep(kPlace, libraryFolder, stamp.isEmpty() ? QVariant() : QVariant(stamp),
                                     error);
}

} // namespace StoreCheckSetting
