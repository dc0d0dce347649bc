#include "frame/LKPageSlot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::string>;

// Each case: the rows before, then the answers of one request in turn (a page and whether the
// load-more footer ran), and the rows after each.
TEST(PageSlotTest, AnAnswerServedAgainTakesThePlaceOfItsFirst)
{
    struct Answer {
        Rows page;
        bool loadingMore;
        Rows after;
    };
    struct Case {
        const char* name;
        Rows before;
        std::vector<Answer> answers;
    };
    const std::vector<Case> cases = {
        {"a next page joins the rows, then stands in for itself", {"a", "b"},
         {{{"c", "d"}, true, {"a", "b", "c", "d"}}, {{"C", "D", "E"}, false, {"a", "b", "C", "D", "E"}}}},
        {"a first page replaces the rows, then itself", {"old"},
         {{{"a", "b"}, false, {"a", "b"}}, {{"A"}, true, {"A"}}}},
        {"an empty page, then one with rows", {"a"}, {{{}, true, {"a"}}, {{"b"}, true, {"a", "b"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LKPageSlot slot;
        Rows rows = c.before;
        for (const auto& answer : c.answers) {
            slot.place(rows, answer.page, answer.loadingMore);
            EXPECT_EQ(rows, answer.after);
        }
    }
}

TEST(PageSlotTest, RowsTakenOutBeforeTheSecondAnswerGoAgainWhereTheyWere)
{
    LKPageSlot slot;
    Rows rows = {"a", "b"};
    slot.place(rows, Rows{"c", "d"}, true);
    rows.push_back("later");
    slot.remove(rows);
    EXPECT_EQ(rows, (Rows{"a", "b", "later"}));
    slot.place(rows, Rows{"C"}, true);
    EXPECT_EQ(rows, (Rows{"a", "b", "C", "later"}));

    // Rows fewer than the slot thought (a list cut short) are not read past their end.
    rows.resize(2);
    slot.place(rows, Rows{"x"}, true);
    EXPECT_EQ(rows, (Rows{"a", "b", "x"}));
}

} // namespace
