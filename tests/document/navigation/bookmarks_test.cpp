/*
 * Moves through, searches, opens and closes a tree of bookmarks, and checks that circular links
 * end in a result or an error. Outlines are written as numbered objects from 5, the root, and
 * results are compared by object number, with 0 for no bookmark. Opening and closing must keep the
 * /Count entries in step with the positions at which bookmarks show.
 */
#include "tests/document/navigation/fixture.h"

namespace vern::test {
namespace {

using namespace objects;
using testing::ElementsAre;
using testing::IsEmpty;

class BookmarkTest : public NavigationFixture {
protected:
    // 5, the root
    //   6, open
    //     7, closed
    //       8
    //       9
    //     10
    //   11
    void loadOutline(int rootCount = 4) {
        // A positive /Count is the number of descendants that show, here 6, 7, 10 and 11. A
        // negative one marks a closed item and counts what opening it would show. The titles of 7
        // and 10 are alike up to and including a zero byte.
        loadItems({"<< /First 6 0 R /Last 11 0 R /Count " + std::to_string(rootCount) + " >>",
                   "<< /Title (One) /Parent 5 0 R /Next 11 0 R /First 7 0 R /Last 10 0 R /Count 2 >>",
                   "<< /Title (a\\0b) /Parent 6 0 R /Next 10 0 R /First 8 0 R /Last 9 0 R /Count -2 >>",
                   "<< /Title (Two) /Parent 7 0 R /Next 9 0 R >>", "<< /Parent 7 0 R /Prev 8 0 R >>",
                   "<< /Title (a\\0c) /Parent 6 0 R /Prev 7 0 R >>", "<< /Title (Two) /Parent 5 0 R /Prev 6 0 R >>"});
    }
    void loadItems(const Texts& items) { load(fileWith(items, "", "/Outlines 5 0 R")); }

    // The counts of the root, of 6 and of 7.
    std::vector<int> counts() const {
        const auto count = [&](int number) { return getInteger(object(number), "Count"_atom, 0); };
        return {count(5), count(6), count(7)};
    }

    // From each of them to each of them, and off both ends.
    void expectVisible(const std::vector<int>& items) {
        const int size = int(items.size());
        for (int to = -2; to <= size + 1; ++to) {
            const int expected = to >= 0 && to < size ? items[to] : 0;
            // The root is at position -1, so the first entry of the list is asked for as -1 and
            // the second as 0.
            EXPECT_EQ(numberOf(PDBookmarkGetItemPriv(doc, to - 1)), expected);
            for (int from = 0; from < size; ++from) {
                EXPECT_EQ(numberOf(PDBookmarkGetItemRelative(object(items[from]), to - from)), expected) << from;
            }
        }
    }

    int find(int start, std::string_view title, int depth) const {
        return numberOf(PDBookmarkGetByTitle(object(start), title.data(), int32_t(title.size()), depth));
    }
};

TEST_F(BookmarkTest, OpeningAndClosingKeepsCountsAndPositions) {
    loadOutline();
    expectVisible({5, 6, 7, 10, 11});
    // Opening 7 adds its 2 children to the counts of 6 and of the root.
    PDBookmarkSetOpen(object(7), true);
    EXPECT_THAT(heard(), ElementsAre("will Count", "did Count"));
    EXPECT_THAT(counts(), ElementsAre(6, 4, 2));
    expectVisible({5, 6, 7, 8, 9, 10, 11});

    PDBookmarkSetOpen(object(6), false);
    // Closing 6 took its 4 from the root, 6 to 2, and left 6 at -4. Closing 7 inside it makes that
    // -2 and goes no higher, as a closed 6 shows nothing to the root.
    PDBookmarkSetOpen(object(7), false);
    EXPECT_THAT(counts(), ElementsAre(2, -2, -2));
    expectVisible({5, 6, 11});
    EXPECT_TRUE(PDBookmarkIsOpen(object(5)) && !PDBookmarkIsOpen(object(6)));
    EXPECT_FALSE(isDirty());

    heard();
    // There is nothing to do here: 7 is closed already, 8 has no children, and the last is null.
    PDBookmarkSetOpen(object(7), false);
    PDBookmarkSetOpen(object(8), true);
    PDBookmarkSetOpen(kNull, true);
    EXPECT_THAT(heard(), IsEmpty());
}

TEST_F(BookmarkTest, FewerThan32000MayShow) {
    // Opening 7 shows 2 more: 31998 would become 32000 and is refused before any notice, while
    // 31997 becomes 31999 and passes.
    loadOutline(31998);
    EXPECT_RAISES(DocError::TooManyBookmarks, PDBookmarkSetOpen(object(7), true));
    EXPECT_THAT(heard(), IsEmpty());
    loadOutline(31997);
    PDBookmarkSetOpen(object(7), true);
    EXPECT_EQ(PDBookmarkGetCount(object(5)), 31999);
}

TEST_F(BookmarkTest, TitlesAreFoundParentsFirstAndByAllTheirBytes) {
    loadOutline();
    // 8 lies three levels down, so a depth of 2 misses it and finds the later 11. A depth of -1
    // sets no limit, and 0 looks at the start alone.
    EXPECT_EQ(find(5, "Two", -1), 8);
    EXPECT_EQ(find(5, "Two", 2), 11);
    EXPECT_EQ(find(5, "One", 0), 0);
    EXPECT_EQ(find(6, "Two", 1), 0);
    EXPECT_EQ(find(5, {"a\0c", 3}, -1), 10);
    EXPECT_EQ(find(6, "", -1), 9);
    EXPECT_EQ(PDBookmarkGetIndent(object(5)), 0);
    EXPECT_EQ(PDBookmarkGetIndent(object(9)), 2);
}

TEST_F(BookmarkTest, CirclesEnd) {
    // 6 is its own first child, 6 and 7 follow each other in a ring, 8 and 9 are each other's
    // parent, and 10 is its own neighbor.
    loadItems({"<< /First 6 0 R /Count 2147483647 >>",
               "<< /Parent 5 0 R /First 6 0 R /Next 7 0 R /Prev 7 0 R /Count 2147483647 >>",
               "<< /Parent 5 0 R /Next 6 0 R /Prev 6 0 R >>", "<< /Parent 9 0 R /Count -1 >>", "<< /Parent 8 0 R >>",
               "<< /Next 10 0 R /Prev 10 0 R >>"});
    EXPECT_EQ(find(5, "None", -1), 0);
    for (const int start : {5, 8, 10}) {
        EXPECT_EQ(numberOf(PDBookmarkGetItemRelative(object(start), INT32_MAX - 1)), 0);
        EXPECT_EQ(numberOf(PDBookmarkGetItemRelative(object(start), INT32_MIN)), 0);
    }
    EXPECT_RAISES(DocError::BadBookmark, PDBookmarkGetIndent(object(8)));
    EXPECT_RAISES(DocError::BadBookmark, PDBookmarkSetOpen(object(8), true));
    EXPECT_THAT(heard(), IsEmpty());
}

TEST_F(BookmarkTest, AMissingRootIsMadeOnceAndUnnoticed) {
    load(fileWith({}));
    // Asking for a position doesn't make a root, whereas PDDocGetBookmarkRoot stores one in the
    // catalog without marking the document as changed.
    EXPECT_FALSE(PDBookmarkIsValid(PDBookmarkGetItemPriv(doc, -1)));
    const PDBookmark root = PDDocGetBookmarkRoot(doc);
    EXPECT_TRUE(PDBookmarkEqual(root, PDDocGetBookmarkRoot(doc)));
    EXPECT_TRUE(PDBookmarkEqual(root, OvoDictGet(object(1), "Outlines"_atom)));
    EXPECT_FALSE(PDBookmarkHasChildren(root));
    EXPECT_FALSE(isDirty());
}

}  // namespace
}  // namespace vern::test
