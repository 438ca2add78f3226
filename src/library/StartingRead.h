#pragma once

#include "library/PictureLibrary.h"
#include "library/filing/PictureFiling.h"

#include <QList>
#include <QStringList>

#include <optional>

class PictureStore;

// What a start reads of the library before its window can show it, read on the worker that opens
// the store, while the window is being built: the window's thread then only takes it. What the
// worker cannot read stays empty, and the start reads it itself: all but the listing and the
// categories when the store did not open with the password of the setting, and the records when
// pictures back from the trash wait for the user's word first.
struct StartingRead {
    // The full paths of the data folder's files: the listing that the start counts.
    QStringList dataFiles;
    // The category file's categories.
    QStringList categories;
    // The deleted pictures that the desktop has put back from the trash, looked for once the adds
    // and removals that were cut short have been finished or undone (and dataFiles brought in
    // line with them).
    std::optional<QList<PictureFiling::RemovedPicture>> backFromTheTrash;
    std::optional<PictureLibrary::Records> records;

    // Reads all of the above, in the order a start needs it, from `store` (which the worker has
    // to itself) and the library folder; `opened` is whether the store opened. Nothing is
    // changed in a library of more pictures than it may hold: the start refuses to run on it.
    void readOnTheWorker(PictureStore& store, bool opened);
};
