#pragma once

#include "library/BrowsingModel.h"
#include "library/CategoryNames.h"
#include "library/PictureLibrary.h"
#include "library/StartingRead.h"
#include "library/files/LibraryLock.h"
#include "library/store/PictureStore.h"
#include "library/store/StoreOpening.h"

#include <QString>

#include <optional>

// The library as the window's handlers see it: the live picture library over the record store,
// and what the window shows of it.
struct LibraryState {
    // Held while the window runs: no maintenance command changes the library under it.
    LibraryLock lock;
    // Opened at start-up; read and written through `pictures` from then on.
    PictureStore pictureStore;
    PictureLibrary pictures{pictureStore};
    BrowsingModel browsing{pictures};
    // Loaded from the category file at start-up; changed by the category editor.
    CategoryNames categories;
    // What the opening's worker reads for the start besides.
    StartingRead startingRead;
    // The store's first opening, begun as early as the folder is known (it waits for its worker
    // before the store, the lock and what it reads go).
    std::optional<StoreOpening> opening;

    // Begins the store's first opening, with the rest of what a start reads beside it, on the
    // library folder `folder`.
    void beginOpening(const QString& folder) {
        opening.emplace(lock, pictureStore, folder,
                        [this](PictureStore& store, bool opened) { startingRead.readOnTheWorker(store, opened); });
    }
};
