/*
 * Fills the start's snapshot from the folder listing and categories through to the store's
 * records, each later step running only if the earlier ones allow it.
 */
#include "library/StartingRead.h"

#include "library/files/FileOps.h"
#include "library/files/LibraryLayout.h"
#include "library/filing/LibraryFolder.h"
#include "library/settings/CategoryFile.h"

void StartingRead::readOnTheWorker(PictureStore& store, bool opened) {
    const QString folder = LibraryFolder::dataDirectory();
    for (const QString& name : FileOps::listFiles(folder))
        dataFiles.append(folder + name);
    categories = CategoryFile::load(LibraryFolder::categoryFilePath());
    // A folder holding exactly kCapacity files still goes on.
    if (!opened || dataFiles.size() > LibraryLayout::kCapacity)
        return;
    PictureFiling::finishInterruptedChanges(store, folder, dataFiles);
    backFromTheTrash = PictureFiling::picturesBackFromTheTrash(store, folder);
    // An empty list means looked and found none; unset means never looked.
    if (backFromTheTrash->isEmpty())
        records = PictureLibrary::readRecords(store);
}
