#pragma once

#include <QString>

// The stamp of each library's store file as the program last closed it, sound (see
// PictureStore::closeSound), kept in the user's settings file
// $XDG_CONFIG_HOME/picture-manager/stores.ini: a store found as it was left then is opened without
// reading every page of it again.
namespace StoreCheckSetting {

// The stamp kept for the library at `libraryFolder`; empty when none is.
QString checkedStampOf(const QString& libraryFolder);
// Keeps `stamp` for the library, or forgets the one kept when it is empty; false with the reason
// when the file cannot be written.
bool keepCheckedStamp(const QString& libraryFolder, const QString& stamp, QString* error = nullptr);

} // namespace StoreCheckSetting
