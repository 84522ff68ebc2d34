/*
 * Walks article threads and their beads, first in sound rings and then in broken ones. A thread
 * names its first bead with F, beads lead on with N, and T names the thread, possibly on one bead
 * alone, so finding the thread of another means following the ring. PDDocCreateAllPageRefsToBeads
 * must run before a page can list its beads.
 */
#include "tests/document/navigation/fixture.h"

namespace vern::test {
namespace {

using namespace objects;

using ThreadTest = NavigationFixture;

std::string bead(const std::string& entries) { return "<< /R [0 0 9 9] " + entries + " >>"; }

TEST_F(ThreadTest, BeadsKnowTheirThreadPlaceAndPage) {
    // The ring is 7, 8, 9 and back to 7, and only 7 has a T. Bead 8 lacks a P, and bead 10 is a
    // ring of its own.
    load(fileWith({"<< /F 7 0 R /I << /Title (News) >> >>", "<< /F 10 0 R >>", bead("/T 5 0 R /N 8 0 R /P 3 0 R"),
                   bead("/N 9 0 R /V 7 0 R"), bead("/N 7 0 R /P 3 0 R"), bead("/T 6 0 R /N 10 0 R /P 3 0 R")},
                  "", "/Threads [5 0 R 6 0 R]"));
    EXPECT_EQ(PDDocGetNumThreads(doc), 2);
    EXPECT_EQ(PDDocGetThreadIndex(doc, object(6)), 1);
    // The page is a dictionary but no listed thread, hence -1; a number cannot be a thread at all
    // and raises.
    EXPECT_EQ(PDDocGetThreadIndex(doc, object(3)), -1);
    EXPECT_RAISES(DocError::BadThread, PDDocGetThreadIndex(doc, directInteger(1)));
    EXPECT_EQ(PDThreadGetNumBeads(PDDocGetThread(doc, 0)), 3);
    EXPECT_EQ(PDThreadGetInfo(object(5), "Title", nullptr, 0), 4);
    EXPECT_EQ(PDThreadGetInfo(object(6), "Title", nullptr, 0), 0);
    for (const int index : {0, 1, 2}) {
        EXPECT_EQ(numberOf(PDBeadGetThread(object(7 + index))), 5);
        EXPECT_EQ(PDBeadGetIndex(object(7 + index)), index);
    }
    FixedRect rect;
    PDBeadGetRect(object(7), &rect);
    EXPECT_EQ(rect.top, 9 * kFixedOne);
    EXPECT_EQ(PDBeadAcquirePage(object(7), doc), page);
    EXPECT_EQ(PDBeadAcquirePage(object(8), doc), nullptr);

    EXPECT_TRUE(PDDocNeedUpdatePageRefsToBeads(doc));
    PDDocCreateAllPageRefsToBeads(doc);
    EXPECT_FALSE(PDDocNeedUpdatePageRefsToBeads(doc));
    std::vector<int> listed;
    for (int index = 0; index < PDPageGetNumBeads(page); ++index)
        listed.push_back(numberOf(PDPageGetBead(page, index)));
    // Bead 8 names no page and is left out.
    EXPECT_THAT(listed, testing::ElementsAre(7, 9, 10));
}

TEST_F(ThreadTest, BrokenRingsEnd) {
    // 7 leads into the circle of 8 and 9; 10 leads to 11, which leads nowhere; nothing leads to 12.
    load(fileWith({"<< /F 7 0 R >>", "<< /F 10 0 R >>", bead("/T 5 0 R /N 8 0 R /P 3 0 R"), bead("/N 9 0 R /P 3 0 R"),
                   bead("/N 8 0 R /P 3 0 R"), bead("/T 6 0 R /N 11 0 R"), bead(""), bead("/T 5 0 R")},
                  "", "/Threads [5 0 R 6 0 R]"));
    // Counting stops when a bead comes up again: 7, 8, 9, then 8.
    EXPECT_EQ(PDThreadGetNumBeads(object(5)), 3);
    EXPECT_EQ(PDThreadGetNumBeads(object(6)), 2);
    // Neither 8 nor 9 has a T, so no thread is found, and asking for the index raises.
    EXPECT_EQ(numberOf(PDBeadGetThread(object(8))), 0);
    EXPECT_RAISES(ObjectError::ExpectedDict, PDBeadGetThread(object(11)));
    EXPECT_RAISES(DocError::BadThread, PDBeadGetIndex(object(8)));
    // Bead 12 names thread 5, but the walk from 7 does not meet it.
    EXPECT_EQ(PDBeadGetIndex(object(12)), -1);
    PDDocCreateAllPageRefsToBeads(doc);
    EXPECT_EQ(PDPageGetNumBeads(page), 3);
}

}  // namespace
}  // namespace vern::test
