#pragma once

#include "data/LKComicStore.h"

// The favourites: a comic row per comic the user marked. Kept in "LKCollection.db";
// favourites carry no chapter position.
class LKCollectionManager : public LKComicStore {
public:
    // The one shared store, made on first use over the file in the current home.
    static LKCollectionManager& shareDefault();
    // Drops the shared store, so that the next shareDefault() makes a new one over the same
    // file, as a restart of the application would. References to the old one go stale.
    static void resetShared();

    LKCollectionManager();
};
