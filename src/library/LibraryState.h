#pragma once

#include "LibraryLock.h"
#include "PictureStore.h"
#include "StoreOpening.h"

#include <QStringList>

#include <optional>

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
    // The store's first opening, begun as early as the folder is known (it waits for its worker
    // before the store and the lock go).
    std::optional<StoreOpening> opening;
};
