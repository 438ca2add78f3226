#pragma once

#include <QString>

class PictureStore;

// Adding a picture file to the library all-or-nothing: the file is copied to a temporary name in
// the data folder, flushed, moved to its library name, and only then is the record appended in
// one transaction. Any failure removes the copied file and appends nothing.
namespace PictureFiling {

// Returns the new record's number, or 0 with a reason in `error`.
int addPicture(PictureStore& store, const QString& dataDirectory, const QString& sourcePath,
               const QString& category, const QString& description, bool favourite, QString* error);

// Whether a file's own extension, compared without regard to case, is one of the picture types
// the library takes: .jpg, .jpeg, .gif, .png or .bmp.
bool hasPictureExtension(const QString& path);

// Removes the temporary copies an interrupted add may have left in the data folder.
void removeInterruptedCopies(const QString& dataDirectory);

} // namespace PictureFiling
