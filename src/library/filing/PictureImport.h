#pragma once

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>

// Which files can come into the library, told from their names and headers (no decode, so that
// judging many stays fast). The store tool's import and the window's drops judge alike and word
// the reasons each in its own language.
namespace PictureImport {

struct Verdict {
    enum Reason {
        Importable,
        NameNotUtf8,      // the library could not keep the name
        Hidden,           // a dot file
        Folder,           // a folder inside the folder imported
        NotRegularFile,   // a pipe, a socket, a device or a broken link
        NotPictureType,   // none of the accepted extensions
        HeaderUnreadable, // the picture header does not parse
        TooLarge,         // more pixels than the decode budget shows; `size` tells them
    };
    Reason reason = Importable;
    QSize size;
    bool importable() const { return reason == Importable; }
};

// A file named by its full path.
Verdict judgeFile(const QString& path);

// An entry of `folder` named as the file system holds the name.
Verdict judgeEntry(const QString& folder, const QByteArray& rawName);

// The names of every entry directly in `folder` as the file system holds them, in the order of
// their decoded names.
QList<QByteArray> entryNames(const QString& folder);

} // namespace PictureImport
