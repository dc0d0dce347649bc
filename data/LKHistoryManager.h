#pragma once

#include "data/LKComicStore.h"

#include <memory>
#include <optional>
#include <string>

// The reading history: a comic row per comic opened in the chapter reader, carrying the
// position of the chapter last read as the record's `order`. Kept in "LKHistory.db".
class LKHistoryManager : public LKComicStore {
public:
    // The one shared store, made on first use over the file in the current home.
    static LKHistoryManager& shareDefault();
    // Drops the shared store, so that the next shareDefault() makes a new one over the same
    // file, as a restart of the application would. References to the old one go stale.
    static void resetShared();

    LKHistoryManager();

    // The first stored record with exactly this name, with its `order`; nullptr when none.
    std::shared_ptr<LKComicModel> ModelWithName(const std::optional<std::string>& name);
    // Queued for the background writer; the next operation of the store sees the table empty.
    void removeAllObject();
    // Makes `model` the comic's only history row, at the end of storage order: every row of
    // its name is deleted and the record inserted, in one transaction. When the insert fails
    // (its `comic_id` is stored under another name) nothing changes and the answer is false.
    bool replaceModel(const std::shared_ptr<LKComicModel>& model);
    // The same replacement run by the background writer, with the record's fields as they are
    // now; the next operation of the store sees it done.
    void replaceModelInBackground(const std::shared_ptr<LKComicModel>& model);

private:
    bool replaceRows(const std::optional<std::string>& name, const LKStoreDatabase::Arguments& arguments);
};
