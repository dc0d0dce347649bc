#include "platform/ui/IndexPathUpdates.h"

#include <gtest/gtest.h>

#include <optional>

using ui::IndexPath;
using ui::IndexPathUpdates;

namespace {

// One batch on a section of rows 0..5: row 1 and 3 deleted, rows 0 and 2 inserted (new
// numbering), row 4 reloaded; section 1 is untouched.
IndexPathUpdates mixedBatch()
{
    IndexPathUpdates pending;
    // Given out of order on purpose: the batch must not depend on the order of the calls.
    pending.addDeleted({{0, 3}, {0, 1}});
    pending.addInserted({{0, 2}, {0, 0}});
    pending.addReloaded({{0, 4}});
    return pending.take();
}

TEST(IndexPathUpdatesTest, OldPathsLandWhereTheRowsAroundThemLeaveThem)
{
    IndexPathUpdates batch = mixedBatch();
    struct Case {
        IndexPath from;
        std::optional<IndexPath> to;
    };
    const Case cases[] = {
        {{0, 0}, IndexPath{0, 1}}, // an insertion before it
        {{0, 1}, std::nullopt},    // deleted
        {{0, 2}, IndexPath{0, 3}}, // one deletion and two insertions before it
        {{0, 3}, std::nullopt},    // deleted
        {{0, 4}, std::nullopt},    // reloaded: its cell is let go
        {{0, 5}, IndexPath{0, 5}}, // two out, two in
        {{1, 2}, IndexPath{1, 2}}, // another section
    };
    for (const auto& c : cases) {
        EXPECT_EQ(batch.map(c.from), c.to) << "from row " << c.from.row << " of section " << c.from.section;
    }
    // A reloaded row keeps a place for its fresh cell.
    EXPECT_EQ(batch.shifted({0, 4}), (IndexPath{0, 4}));
}

TEST(IndexPathUpdatesTest, TakingLeavesNothingPending)
{
    IndexPathUpdates pending;
    EXPECT_TRUE(pending.empty());
    pending.addReloaded({{0, 0}});
    EXPECT_FALSE(pending.empty());
    IndexPathUpdates batch = pending.take();
    EXPECT_TRUE(pending.empty());
    EXPECT_FALSE(batch.empty());
    EXPECT_EQ(batch.reloaded().size(), 1U);
}

} // namespace
