#pragma once

#include <QString>

// The folder of the program file. It is also made the current directory before anything else
// runs, so that the bare name of the record store names the file beside the program.
namespace RunDirectory {

void enter(const QString& folder);
QString path();

// Run directory + "/data/": the picture files of the library.
QString dataDirectory();

// The file of a record's picture, or an empty text when the stored name is not a plain file name
// (it would leave the data folder): such a picture counts as missing.
QString picturePath(const QString& fileName);

} // namespace RunDirectory
