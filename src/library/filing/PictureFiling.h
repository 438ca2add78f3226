#pragma once

#include "library/store/PictureStore.h"

#include <QString>
#include <QStringList>

#include <functional>

class PictureStore;

// Adding a picture file to the library all-or-nothing: the file is copied to a temporary name in
// the data folder and flushed, the record is appended in one transaction, and then the copy is
// moved to its library name. Any failure removes the copy and appends nothing; after a crash the
// next start-up finishes the move of a picture whose record was stored and removes any other copy.
namespace PictureFiling {

// Returns the new record's number, or 0 with a reason in `error`. A record that was stored but
// whose file could not be moved into place yet gives its number and a warning in `error`.
int addPicture(PictureStore& store, const QString& dataDirectory, const QString& sourcePath,
               const QString& category, const QString& description, bool favourite, QString* error);

struct NewPicture {
    QString sourcePath;
    QString category;
    QString description;
    bool favourite = false;
};

// Adds several pictures the same way, all or nothing, as the records after the last one: every
// copy is made, then all of them are flushed at once, the records are stored in one transaction
// and the copies moved into place with one flush of the folder. Returns the number of the first
// new record, or 0 with a reason in `error` (naming the file when one could not be copied);
// copies left unmoved give a warning in `error` as for one picture.
//
// `copied`, when given, is told after each copy how many are made; when it answers false the batch
// is given up (the copies made are removed, nothing is stored) and 0 returned with an empty `error`.
int addPictures(PictureStore& store, const QString& dataDirectory, const QList<NewPicture>& pictures,
                QString* error, const std::function<bool(int copied)>& copied = {});

// The extensions of the picture types the library takes: .jpg, .jpeg, .gif, .png, .bmp, .webp,
// .avif, .heic, .heif, .tif, .tiff and .jxl.
const QStringList& pictureExtensions();
// Whether a file's own extension, compared without regard to case, is one of them.
bool hasPictureExtension(const QString& path);
// The extension a picture of these bytes is filed under, told by its content (".png"); empty for
// bytes of no type the library takes.
QString pictureExtensionOf(const QByteArray& bytes);

// The file dialog's filter for choosing a picture to add, as "description|patterns" pairs: the
// picture files by the same extensions first (the dialog compares them without regard to case),
// then every file.
QString pictureFileFilter();

// What becomes of a removed record's picture file.
enum class Disposal {
    Delete,
    Trash, // into the desktop's trash, restorable to its place in the data folder
};

// A record removed with its picture put in the trash: what puts both back.
using RemovedPicture = PictureStore::RemovedRecord;

// Removes record `record` and its picture file: the records after it move down one place with
// their serials renumbered (their file names stay). The file is set aside under a temporary name,
// the record removed in one transaction, and only then the file deleted or put in the trash; after
// a stop at any moment the settling below puts the file back or puts it in the trash. False, with
// a reason in `error`, when nothing was removed; a file left set aside gives true and a warning in
// `error`.
// A record whose picture goes to the trash is kept in the store with the picture's place there;
// `removed`, when given, is told what was removed.
bool removePicture(PictureStore& store, const QString& dataDirectory, int record, QString* error,
                   Disposal disposal = Disposal::Delete, RemovedPicture* removed = nullptr);

// Puts a record removed into the trash back: its picture out of the trash into the data folder
// under its own name, then the record as record `removed.record` (after the last one when there
// are fewer records now), the records from there on moving up one place. Gives its number, or 0
// with the reason in `error` when nothing was put back (its picture gone from the trash, its name
// taken meanwhile).
int restorePicture(PictureStore& store, const QString& dataDirectory, const RemovedPicture& removed,
                   QString* error);

// The removed records whose pictures the desktop has put back from the trash into the data folder
// since (under their own names, which no record holds). Kept records whose pictures have left the
// trash otherwise (emptied) are forgotten.
QList<RemovedPicture> picturesBackFromTheTrash(PictureStore& store, const QString& dataDirectory);

// Stores a removed record whose picture is back in the data folder again, as restorePicture does,
// and forgets it among the kept; gives its number, or 0 with the reason in `error`.
int reinstateRecord(PictureStore& store, const RemovedPicture& removed, QString* error);

// Whether a file of the data folder was set aside by an add or a removal that was cut short.
bool isInterruptedChange(const QString& fileName);

// What settling one set-aside file did: moved into place as `name`, or removed.
struct SettledCopy {
    QString copy;
    QString name; // the record's file name; empty when no record holds it and the file was removed
    bool done;    // false when the move or the removal failed
};

// Settles the files that interrupted adds and removals set aside: a file whose name a record holds
// goes back in place as that record's file; the copy of an add that was not stored is removed, and
// the picture of a removed record goes to the trash (left set aside when the trash refuses it). `files`, the
// full paths of the folder's files, is brought in line. With no open store nothing can be told and nothing
// changes.
QList<SettledCopy> finishInterruptedChanges(PictureStore& store, const QString& dataDirectory,
                                            QStringList& files);

} // namespace PictureFiling
