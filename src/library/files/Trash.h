#pragma once

#include <QString>

// The desktop's trash (the freedesktop.org trash: what file managers show and restore from).
namespace Trash {

// Moves the file `path` into the trash as if it had been `originalPath` (an absolute path), where
// a restore puts it back. The trash of the user's home ($XDG_DATA_HOME/Trash) takes files of its
// own file system; a file elsewhere goes to the trash at the top of its own file system
// (.Trash-UID). False, with the reason in `error`, when the file was not moved; it is then left
// where it was.
bool moveToTrash(const QString& path, const QString& originalPath, QString* error = nullptr);

// The home trash folder (holding files/ and info/).
QString homeTrash();

} // namespace Trash
