#pragma once

#include <QString>

// The library folder the program works on: the record store data.edb, the picture folder data/ and
// the category file. It is made the current directory before anything else runs, so that the bare
// name of the record store names the file in it.
namespace LibraryFolder {

void enter(const QString& folder);
QString path();

// The library folder + "/配置.ini": the category file.
QString categoryFilePath();

// The library folder + "/data/": the picture files of the library.
QString dataDirectory();

// Whether the library folder and its picture folder may be written (a library on a read-only
// disk or of another user's may only be read).
bool canBeWritten();

// The file of a record's picture, or an empty text when the stored name is not a plain file name
// (it would leave the data folder): such a picture counts as missing.
QString picturePath(const QString& fileName);

// The category a new library starts with.
inline const QString kFirstCategory = QStringLiteral("未分类");

// Makes `folder` an empty library: the folder and data/ when missing, an empty store (which must
// not exist yet) and, unless the folder has a category file already, one with kFirstCategory.
// No store is left behind when it fails.
bool createEmpty(const QString& folder, QString* error);

} // namespace LibraryFolder
