#pragma once

#include "library/files/LibraryLock.h"
#include "library/store/PictureStore.h"

#include <QString>
#include <QTextStream>

// Opening a library folder for a command of the store tool.
namespace LibraryAccess {

QString storePath(const QString& library);
// The data folder with a trailing separator.
QString dataPath(const QString& library);

// What a command does with the library: reading it beside a running program, or changing or
// copying it, which needs the library to itself.
enum class Use { Reading, Maintaining };

struct OpenLibrary {
    LibraryLock lock;
    PictureStore store;
};

// Opens the library's store (taking the library lock first when maintaining); false, with the
// reason said on `err`, when the folder, the lock or the store cannot be had, or when a store to
// be maintained lacks the fields of picture records.
bool open(const QString& library, Use use, OpenLibrary& opened, QTextStream& err);

} // namespace LibraryAccess
