#pragma once

#include "library/filing/PictureFiling.h"

#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>
#include <memory>

class DecodeJob;
class FavouriteEditor;
struct LibraryState;
struct PlatformServices;
class Preview;
class QMimeData;
class QWidget;

// What a user does with a picture once found: copies it or its file's path, opens its folder or
// opens it in another program, marks it, deletes it. Each takes the record the gesture was made
// on; one that names no record or whose picture file is missing is refused with a short message
// and changes nothing.
class PictureActions {
  public:
    // `deleteUndoable` is called after each delete that undoDelete() can take back.
    PictureActions(LibraryState& library, PlatformServices& services, Preview& preview,
                   FavouriteEditor& favourites, std::function<void(const QString&)> sayForAWhile,
                   std::function<void()> deleteUndoable = {});
    ~PictureActions();
    PictureActions(const PictureActions&) = delete;
    PictureActions& operator=(const PictureActions&) = delete;

    // The record on preview (0 when none).
    int recordOnShow() const;

    // What a copy puts on the clipboard: the picture and its file (for file managers, and the
    // programs that take either), or the picture alone (for those that would attach the file).
    enum class CopyForms { PictureAndFile, PictureOnly };
    // Decoded on the decoding pool; the clipboard is filled, and the copy said, once the picture is
    // ready; then `copied` is called. A copy asked for meanwhile replaces it.
    void copyPicture(int n, std::function<void()> copied = {}, CopyForms forms = CopyForms::PictureAndFile);
    void copyFilePath(int n);
    void openFolder(int n);
    void openWithOtherProgram(int n);
    void setFavourite(int n, bool favourite);
    void deletePicture(int n);
    // Puts the last deleted record of this run back, with its number, description, category,
    // favourite mark and picture (out of the trash), the records from there on moving up again;
    // the one deleted before it next time. Says why when there is none or it cannot be done.
    void undoDelete();
    bool canUndoDelete() const { return !m_deleted.isEmpty(); }
    // What a drag of record n's row carries: its file, and its picture once decoded (see
    // PictureDragData); none, after saying why, when there is no picture file.
    QMimeData* dragData(int n);

    // The menu of these for record n, at `position` on the screen.
    void showMenu(int n, QPoint position, QWidget* parent);

  private:
    // The full path of record n's picture file; empty, after saying why, when there is none.
    QString pictureFileOf(int n);
    void refuse(const QString& text);
    // Whether n is a record of the library; says so when it is not.
    bool isRecord(int n);

    LibraryState& library;
    PlatformServices& services;
    Preview& preview;
    FavouriteEditor& favourites;
    std::function<void(const QString&)> say;
    std::function<void()> deleteUndoable;
    // The deletes of this run that can be taken back, the last one last.
    QList<PictureFiling::RemovedPicture> m_deleted;
    // The copy being decoded, and what its end is queued on.
    std::shared_ptr<DecodeJob> m_copying;
    QObject m_copyEnds;
};
