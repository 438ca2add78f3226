#pragma once

#include "PictureStore.h"

#include <QStringList>

// The library as the window's handlers see it: the record store and the values that mirror it in
// memory. The three lists are filled once, at start-up; the counts change when a picture is added.
struct LibraryState {
    PictureStore pictureStore;
    int RecordCount = 0;
    int PageCount = 0;
    int CurrentPage = 1;
    QStringList LibraryFileList;
    QStringList SerialColumn;
    QStringList DescriptionColumn;
};
