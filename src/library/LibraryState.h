#pragma once

#include "LibraryLock.h"
#include "PictureStore.h"

#include <QStringList>

// The library as the window's handlers see it: the record store and the values that mirror it in
// memory. The three lists are filled once, at start-up; the counts change when a picture is added.
struct LibraryState {
    // Held while the window runs: no maintenance command changes the library under it.
    LibraryLock lock;
    PictureStore pictureStore;
    int RecordCount = 0;
    int PageCount = 0;
    int CurrentPage = 1;
    QStringList LibraryFileList;
    QStringList SerialColumn;
    QStringList DescriptionColumn;
};
