#pragma once

#include "library/filing/PictureFiling.h"

#include <QList>
#include <QString>

#include <optional>

class PagedList;
class StoreOpening;
struct LibraryState;
struct MainWindowControls;
struct PlatformServices;

// Loads the library into the window, in order: the files of the data folder (refusing to run
// with 1000 or more), the record store, every record into the live library (the totals follow it),
// the first page, record 1 in the preview, the default picture, the clean-up timer, the
// categories. The files, the records and the categories come as the store's opening worker read
// them (StartingRead), where it could. The window grabs its global hot key itself, once it is on
// the screen.
class StartUp {
  public:
    // `opening` is the store's opening, begun while the window was built.
    StartUp(MainWindowControls& ui, LibraryState& library, PlatformServices& services, StoreOpening& opening,
            PagedList& pages);

    // The exit code when the program must stop at once: 0 for too many files, 1 for a library in
    // use by another program, -1 for a store of another layout; none when the window runs. The
    // pictures to offer (a folder of them or one picture file) go to the window that already holds
    // the library, if one does.
    std::optional<int> run(const QString& picturesToOffer = {});

  private:
    // After the opening in the background did not open the store (for `reason`): asks for the
    // store's own password when it has one, or says why the library runs empty.
    void openStoreAfterAll(QString reason);
    // Asks for the store's own password while the one of the setting does not fit; true when one
    // opened the store, false after the last wrong try (the reason in `reason`) or on Cancel (an
    // empty reason: no password was given).
    bool askForPassword(QString* reason);
    // Asks, for each deleted picture that the desktop has put back from the trash, whether its
    // record is to come back with it.
    void offerPicturesBackFromTheTrash(const QList<PictureFiling::RemovedPicture>& backFromTheTrash);
    void loadCategories();

    MainWindowControls& ui;
    LibraryState& library;
    PlatformServices& services;
    StoreOpening& opening;
    PagedList& pages;
};
