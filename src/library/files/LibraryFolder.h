#pragma once

#include <QString>

// A library folder: the record store data.edb, the picture folder data/ and the category file.
namespace LibraryFolder {

// Makes `folder` an empty library: the folder and data/ when missing, and an empty store (which
// must not exist yet). Nothing is left behind when it fails.
bool createEmpty(const QString& folder, QString* error);

} // namespace LibraryFolder
