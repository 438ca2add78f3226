#pragma once

#include <QString>
#include <QStringList>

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
int addPictures(PictureStore& store, const QString& dataDirectory, const QList<NewPicture>& pictures,
                QString* error);

// Whether a file's own extension, compared without regard to case, is one of the picture types
// the library takes: .jpg, .jpeg, .gif, .png or .bmp.
bool hasPictureExtension(const QString& path);

// The file dialog's filter for choosing a picture to add, as "description|patterns" pairs: the
// picture files by the same extensions first (the dialog compares them without regard to case),
// then every file.
QString pictureFileFilter();

// Whether a file of the data folder is the temporary copy of an add that was cut short.
bool isInterruptedAddCopy(const QString& fileName);

// What settling one temporary copy did: moved into place as `name`, or removed.
struct SettledCopy {
    QString copy;
    QString name; // the record's file name; empty when the copy had no record and was removed
    bool done;    // false when the move or the removal failed
};

// Settles the temporary copies an interrupted add left in the data folder: a copy whose record was
// stored becomes that record's file, every other copy is removed. `files`, the full paths of the
// folder's files, is brought in line. With no open store nothing can be told and nothing changes.
QList<SettledCopy> finishInterruptedAdds(PictureStore& store, const QString& dataDirectory,
                                         QStringList& files);

} // namespace PictureFiling
