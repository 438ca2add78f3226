#pragma once

#include <QString>

// The desktop's trash (the freedesktop.org trash: what file managers show and restore from).
namespace Trash {

// Where a file went in the trash: the file itself and the entry that says where it came from.
struct Entry {
    QString file;
    QString info;
};

// Moves the file `path` into the trash as if it had been `originalPath` (an absolute path), where
// a restore puts it back. The trash of the user's home ($XDG_DATA_HOME/Trash) takes files of its
// own file system; a file elsewhere goes to the trash at the top of its own file system
// (.Trash-UID). False, with the reason in `error`, when the file was not moved; it is then left
// where it was.
// `entry`, when given, is told where it went.
bool moveToTrash(const QString& path, const QString& originalPath, QString* error = nullptr,
                 Entry* entry = nullptr);

// Takes the file of `entry` out of the trash to `path`, which must not exist yet, and removes its
// entry; false, with the reason in `error`, when the file is no longer there (restored or emptied
// by the desktop) or cannot be moved, and nothing is changed then.
bool restore(const Entry& entry, const QString& path, QString* error = nullptr);

// The home trash folder (holding files/ and info/).
QString homeTrash();

} // namespace Trash
