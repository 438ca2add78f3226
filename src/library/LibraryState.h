#pragma once

#include "library/BrowsingModel.h"
#include "library/CategoryNames.h"
#include "library/PictureLibrary.h"
#include "library/files/LibraryLock.h"
#include "library/store/PictureStore.h"
#include "library/store/StoreOpening.h"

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
    // The store's first opening, begun as early as the folder is known (it waits for its worker
    // before the store and the lock go).
    std::optional<StoreOpening> opening;
};
