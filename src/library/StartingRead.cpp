#include "library/StartingRead.h"

#include "library/files/FileOps.h"
#include "library/files/LibraryLayout.h"
#include "library/filing/LibraryFolder.h"
#include "library/settings/CategoryFile.h"

QStringList StartingRead::listDataFolder() {
    const QString folder = LibraryFolder::dataDirectory();
    QStringList files;
    for (const QString& name : FileOps::listFiles(folder))
        files.append(folder + name);
    return files;
}

void StartingRead::readOnTheWorker(PictureStore& store, bool opened) {
    dataFiles = listDataFolder();
    categories = CategoryFile::load(LibraryFolder::categoryFilePath());
    if (!opened || dataFiles->size() > LibraryLayout::kCapacity)
        return;
    PictureFiling::finishInterruptedChanges(store, LibraryFolder::dataDirectory(), *dataFiles);
    changesFinished = true;
    backFromTheTrash = PictureFiling::picturesBackFromTheTrash(store, LibraryFolder::dataDirectory());
    if (backFromTheTrash->isEmpty())
        records = PictureLibrary::readRecords(store);
}
