/*
 * Finds pages in sound and damaged trees and checks their boxes, matrices, records, contents and
 * edits. The helpers build files with fixed numbering: the root of the pages is object 2, and in a
 * flat tree page n, counted from 0, is object n + 3. Pages are mostly taken through holdPage,
 * whose HeldPage gives the page back when it goes out of scope, and a record that nobody holds may
 * be reused for another page. Several tests rely on that, and others bring it about by limiting
 * memory.
 */
#include "document/page.h"

#include <gmock/gmock.h>

#include <vern/vern.h>

#include "document/model.h"
#include "document/thumbnail_list.h"
#include "objects/access.h"
#include "tests/common/document_fixture.h"
#include "tests/common/limits.h"

namespace vern::document {
namespace {

using namespace objects;
using namespace test;
using testing::ElementsAre;

// The catalog is object 1, and the nodes follow from 2, the root.
std::string tree(const std::vector<std::string>& nodes) {
    PdfBuilder pdf("1.1");
    pdf.add("<< /Pages 2 0 R >>");
    for (const std::string& node : nodes) pdf.add("<< " + node + " >>");
    return pdf.finish();
}

// The first node is made like the pages and then overwritten as the root. Its MediaBox is
// inherited by each page whose entries bring none.
std::string flatTree(int pages, const std::string& pageEntries = "") {
    std::vector<std::string> nodes(pages + 1, "/Parent 2 0 R " + pageEntries);
    nodes[0] = "/MediaBox [0 0 200 300] /Count " + std::to_string(pages) + " /Kids [";
    for (int page = 0; page < pages; ++page) nodes[0] += PdfBuilder::ref(3 + page) + " ";
    nodes[0] += "]";
    return tree(nodes);
}

// Of each page; 0 where it cannot be found.
std::vector<int> objectNumbers(PDDoc doc) {
    // The document's own page count sets the length, so a wrong count shows as well. A page that
    // cannot be found still gets a record, with a null dictionary and the Broken flag, and looking
    // it up in reverse gives -1.
    std::vector<int> numbers;
    for (int number = 0; number < PDDocGetNumPages(doc); ++number) {
        const HeldPage page = holdPage(doc, number);
        numbers.push_back(isNull(page->dict) ? 0 : OvoObjGetID(page->dict));
        EXPECT_EQ(PDOvoObjToPageNum(page->dict), isNull(page->dict) ? -1 : number);
        EXPECT_EQ(page->has(PageFlag::Broken), isNull(page->dict));
    }
    return numbers;
}

using PageTest = DocumentFixture;

// Count is a hint that may be wrong. With a root Count of 0 the pages are still found, and a Count
// of 9 over one kid adds none. What cannot be found keeps its place as 0: a missing kid comes
// before page 3, and a kid listed twice is found only the first time. Rings in Kids or Parent must
// end the search instead of trapping it.
TEST_F(PageTest, FindsPagesInSoundAndDamagedTrees) {
    const std::string inRoot = "/Parent 2 0 R", inThree = "/Parent 3 0 R";
    const struct {
        const char* what;
        std::vector<std::string> nodes;
        std::vector<int> pages;
    } cases[] = {
        {"nested, with an empty node",
         {"/Count 3 /Kids [7 0 R 3 0 R 4 0 R]", inRoot + " /Count 2 /Kids [6 0 R 5 0 R]", inRoot, inThree, inThree,
          inRoot + " /Count 0 /Kids []"},
         {6, 5, 4}},
        {"Count 0 and no Parents", {"/Count 0 /Kids [3 0 R 4 0 R]", "/Count 9 /Kids [5 0 R]", "", ""}, {5, 4}},
        {"negative Count", {"/Count -1 /Kids [3 0 R 4 0 R]", "", ""}, {3, 4}},
        {"no Count below the root",
         {"/Count 3 /Kids [3 0 R 4 0 R]", inRoot + " /Kids [5 0 R 6 0 R]", inRoot, "", ""},
         {5, 6, 4}},
        {"a missing kid", {"/Count 2 /Kids [9 0 R 3 0 R]", inRoot}, {0, 3}},
        {"too few kids", {"/Count 2 /Kids [3 0 R]", inRoot}, {3, 0}},
        {"one kid twice", {"/Count 2 /Kids [3 0 R 3 0 R]", inRoot}, {3, 0}},
        {"a ring of Kids", {"/Count 2 /Kids [4 0 R 3 0 R]", inRoot + " /Count 2 /Kids [3 0 R]", inRoot}, {4, 0}},
        {"a ring of Parents", {inThree + " /Count 1 /Kids [3 0 R]", inRoot + " /Count 1 /Kids [4 0 R]", inThree}, {0}},
    };
    for (const auto& test : cases) EXPECT_EQ(objectNumbers(open(tree(test.nodes))), test.pages) << test.what;

    // Root and page are each other's parent, and neither has Rotate, so the climb for the
    // inherited value must notice the ring and give null.
    const PDDoc ring = open(tree({"/Count 1 /Kids [3 0 R] /Parent 3 0 R", inRoot}));
    EXPECT_TRUE(isNull(PageObjGetInheritedAttr(reference(ring->objects(), 3, 0), "Rotate"_atom)));
    EXPECT_RAISES(GeneralError::BadArgument, PDDocAcquirePage(ring, 1));
}

TEST_F(PageTest, ReadsEachNodeOfAFlatTreeOnlyAFewTimes) {
    // More pages than the object store keeps, so that a walk for each would read the file again and again.
    constexpr int kPages = 4000;
    // The extra arrays make each page larger. On average a page must cost less than one access to
    // the file.
    const PDDoc doc = open(flatTree(kPages, "/A [1 2 3 4] /B [1 2 3 4]"));
    for (int number = 0; number < kPages; ++number) EXPECT_EQ(OvoObjGetID(holdPage(doc, number)->dict), 3 + number);
    EXPECT_LT(lastFile().accesses(), kPages);
}

TEST_F(PageTest, BoxesSizeAndRotation) {
    // Width and height are those of the page as turned. The corners of a box may come in any
    // order, and 300.5 is rounded up to 301. The crop box is cut to the media box: 50 to 900
    // across ends at 200 and -5 to 100 starts at 0, which leaves 150 by 100, or 100 by 150 at 270
    // degrees. A rotation is brought into one turn, so -90 is 270 and 405 is 45. Sides of 50 and
    // 4000 are held to 72 and 3240 with an error, and a box of two numbers falls back to 612 by
    // 792.
    const struct {
        const char* entries;
        Rect16 media, crop;
        int width, height, rotation;
        KSErrorCode error = 0;
    } cases[] = {
        {"", {0, 0, 200, 300}, {0, 0, 200, 300}, 200, 300, 0},
        {"/MediaBox [300.5 400 0 0]", {0, 0, 301, 400}, {0, 0, 301, 400}, 301, 400, 0},
        {"/CropBox [900 100 50 -5] /Rotate -90", {0, 0, 200, 300}, {50, 0, 200, 100}, 100, 150, 270},
        {"/Rotate 405", {0, 0, 200, 300}, {0, 0, 200, 300}, 300, 200, 45},
        {"/MediaBox [0 0 50 4000] /Rotate 90", {0, 0, 72, 3240}, {0, 0, 72, 3240}, 72, 3240, 90, kPageErrorBadSize},
        {"/MediaBox [0 0]", {0, 0, 612, 792}, {0, 0, 612, 792}, 612, 792, 0, kObjectErrorExpectedNumber},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.entries);
        const PDPage page = PDDocAcquirePage(open(flatTree(1, test.entries)), 0);
        FixedRect media, crop;
        PDPageGetMediaBox(page, &media);
        PDPageGetCropBox(page, &crop);
        EXPECT_TRUE(media == toFixedRect(test.media) && crop == toFixedRect(test.crop));
        Fixed width = 0, height = 0;
        PDPageGetSize(page, &width, &height);
        EXPECT_EQ(std::pair(width, height), std::pair(intToFixed(test.width), intToFixed(test.height)));
        EXPECT_EQ(PDPageGetRotate(page), test.rotation);
        EXPECT_EQ(PDPageGetError(page), test.error);
    }

    const PDDoc boxless = open(tree({"/Count 1 /Kids [3 0 R]", "/Parent 2 0 R"}));
    // The missing box is written into the page's dictionary, yet the document's flags stay clear.
    EXPECT_TRUE(OvoDictKnown(holdPage(boxless, 0)->dict, "MediaBox"_atom));
    EXPECT_EQ(PDDocGetFlags(boxless), 0U);
}

TEST_F(PageTest, MatricesTurnTheCropBoxClockwise) {
    // Where the point (1, 2) from the corner of a crop box of 100 by 200 goes: upright, and with y downward.
    const std::array<int, 4> cases[] = {{0, 1, 2, 198}, {90, 2, 99, 1}, {180, 99, 198, 2}, {270, 198, 1, 99}};
    for (const auto [rotation, x, y, flippedY] : cases) {
        const PDDoc doc = open(flatTree(1, "/CropBox [10 20 110 220] /Rotate " + std::to_string(rotation)));
        // The corner of the crop box is (10, 20), so (11, 22) is the point (1, 2) from it.
        const FixedPoint point{intToFixed(11), intToFixed(22)};
        FixedMatrix upright, flipped;
        PDPageGetDefaultMatrix(holdPage(doc, 0).get(), &upright);
        PDPageGetFlippedMatrix(holdPage(doc, 0).get(), &flipped);
        EXPECT_TRUE((transform(upright, point) == FixedPoint{intToFixed(x), intToFixed(y)})) << rotation;
        EXPECT_TRUE((transform(flipped, point) == FixedPoint{intToFixed(x), intToFixed(flippedY)})) << rotation;
    }
}

TEST_F(PageTest, RecyclesTheRecordAskedForLeastAndKeepsItsMarks) {
    const PDDoc doc = open(flatTree(7));
    std::vector<PDPage> records;
    // With the call after the inner loop the pages are asked for 4, 2, 2, 3 and 5 times. Pages 1
    // and 2 tie for the least, and the record of page 2 is the one expected to go.
    for (const int times : {3, 1, 1, 2, 4}) {
        const int number = int(records.size());
        for (int i = 0; i < times; ++i) holdPage(doc, number);
        records.push_back(holdPage(doc, number).get());
    }
    // The mark belongs to the page, not to the record: page 5 takes the record over without it,
    // and page 2 has it again when it returns.
    PDPageSetDrawError(records[2], true);
    const HeldPage sixth = holdPage(doc, 5);
    EXPECT_EQ(sixth.get(), records[2]);
    EXPECT_FALSE(sixth->has(PageFlag::Broken));
    EXPECT_TRUE(holdPage(doc, 2)->has(PageFlag::Broken));

    EXPECT_RAISES(GeneralError::ReleasedTooOften, PDPageRelease(records[0]));
    // An address that is no page record is refused instead of being read.
    EXPECT_RAISES(GeneralError::BadArgument, PDPageGetDoc(reinterpret_cast<PDPage>(16)));
}

TEST_F(PageTest, TroubleWithTheTransferLeavesNoMark) {
    for (const KSErrorCode error : {kFileErrorBusy, kFileErrorTimedOut, kFileErrorAborted}) {
        const PDDoc doc = open(flatTree(300));
        // Set after opening, so the failure strikes while the last page is being sought.
        lastFile().failAt(1, error);
        HeldPage failed;
        // Only an abort is raised. After the other two a page is still handed out and carries the
        // error itself.
        EXPECT_EQ(raisedBy([&] { failed = holdPage(doc, 299); }), error == kFileErrorAborted ? error : 0);
        EXPECT_TRUE(!failed || PDPageGetError(failed.get()) == error);

        // The second try must start afresh; a kept error or a default size would show here.
        const HeldPage page = holdPage(doc, 299);
        EXPECT_EQ(page->marks.flags, 0U);
        EXPECT_EQ(page->width, 200);
    }
}

TEST_F(PageTest, TightMemoryFreesUnusedRecordsAndThumbnails) {
    PdfBuilder pdf = PdfBuilder::onePage("");
    const int image =
        pdf.addStream("/Width 250 /Height 200 /BitsPerComponent 8 /ColorSpace /DeviceGray", std::string(50000, 'a'));
    const OvoObj stream = objects::reference(open(pdf.finish())->objects(), image, 0);
    const PDDoc doc = open(flatTree(300));
    const HeldPage held = holdPage(doc, 0);
    const PDPage unused = PDDocAcquirePage(doc, 1);
    PDPageRelease(unused);
    // The records are put in directly, which fixes their use counts: only the middle one is in
    // use.
    auto& thumbnails = doc->thumbnails->records;
    for (const int useCount : {0, 1, 0}) {
        thumbnails.push_back(make<PDThumbRec>(PDThumbRec{.image = make<PDThumbImage>(stream), .useCount = useCount}));
    }

    const MemoryLimit limit(0);
    EXPECT_EQ(PDPageGetError(holdPage(doc, 299).get()), 0U);
    // The held page keeps its record, while the released one is emptied and answers -1, although
    // the pointer to it is still known.
    EXPECT_EQ(PDPageGetNumber(held.get()), 0);
    EXPECT_EQ(PDPageGetNumber(unused), -1);
    ASSERT_EQ(thumbnails.size(), 2U);
    // Two records remain: the first has lost its image, and the second, which is in use, keeps it.
    EXPECT_TRUE(!thumbnails[0]->image && thumbnails[1]->image);
    // Zero, because the pressure has already left nothing more to free.
    EXPECT_EQ(PDPurgePageContents(1), 0);
    EXPECT_EQ(OvoObjGetID(holdPage(doc, 1)->dict), 4);
}

TEST_F(PageTest, TightMemoryTakesContentsThatNobodyHolds) {
    // Two thousand squares make contents large enough to be worth taking back.
    std::string squares;
    for (int i = 0; i < 2000; ++i) squares += "10 10 20 20 re f\n";
    const PDPage idle = openPage(squares), inUse = openPage(squares), next = openPage("50 50 10 10 re f");
    const auto rightOfMarks = [](PDPage page) {
        FixedRect box;
        PDPageGetBBox(page, &box);
        return fixedRound(box.right);
    };
    const int right = rightOfMarks(idle);
    const PDContent held = PDPageAcquireContent(inUse);
    // The contents must be there at first, or their absence under pressure would prove nothing.
    ASSERT_TRUE(idle->content);
    {
        const MemoryLimit limit(0);
        // The squares end at 10 + 20 = 30 and the new mark at 50 + 10 = 60. Taking the difference
        // of 30 leaves aside any margin the measured box may have.
        EXPECT_EQ(rightOfMarks(next), right + 30);
        EXPECT_FALSE(idle->content);
    }
    // The held contents can still be used after the pressure, whereas those of the idle page are
    // gone.
    EXPECT_EQ(PDContentGetNumXObjects(held), 0);
    PDContentRelease(held);

    // A change that is announced is parsed and measured anew.
    OvoDictPut(idle->dict, "Contents"_atom, kNull);
    // The dictionary has changed, but nobody was told, so the box measured earlier still stands.
    EXPECT_EQ(rightOfMarks(idle), right);
    PDPageNotifyContentsDidChange(idle);
    EXPECT_EQ(rightOfMarks(idle), 612);
}

TEST_F(PageTest, EditsStayOnTheirPageAndAreAnnounced) {
    // Both pages, objects 3 and 4, inherit their resources from the root: F1 and X, which both
    // lead to object 6.
    const PDDoc doc = open(tree({"/Count 2 /Kids [3 0 R 4 0 R] /Resources << /Font 5 0 R /XObject << /X 6 0 R >> >>",
                                 "/Parent 2 0 R", "/Parent 2 0 R", "/F1 6 0 R", ""}));
    std::vector<int32_t> changes;
    // The plus sign turns the lambda into a plain function pointer, which the cast to KSProc
    // needs. Each change must name page 1 alone.
    const auto listener = +[](PDDoc, int32_t change, int32_t first, int32_t last, KSErrorCode, void* list) {
        EXPECT_TRUE(first == 1 && last == 1);
        static_cast<std::vector<int32_t>*>(list)->push_back(change);
    };
    KVExtensionMgrRegisterNotification(kPDDocDidChangePages, nullptr, KSProc(listener), &changes);
    const auto resource = [&](int number, const char* category, const char* name) {
        const OvoObj resources = PDPageGetOvoResources(holdPage(doc, number).get());
        return OvoDictGet(OvoDictGet(resources, intern(category)), intern(name));
    };
    const PDPage page = PDDocAcquirePage(doc, 1);
    const OvoObj shared = resource(0, "Font", "F1");

    // The page has no resources or contents of its own yet. Removing them changes nothing and is
    // not announced.
    PDPageRemoveOvoResource(page, "Font", "F1");
    PDPageRemoveAllOvoResources(page);
    PDPageRemoveOvoContents(page);
    EXPECT_TRUE(changes.empty());

    // The first addition gives the page resources of its own, which must take along the inherited
    // F1 and X. The other page must not see F2.
    PDPageAddOvoResource(page, "Font", "F2", directInteger(2));
    EXPECT_TRUE(OvoObjEqual(resource(1, "Font", "F1"), shared) && OvoObjEqual(resource(1, "XObject", "X"), shared));
    EXPECT_TRUE(isInteger(resource(1, "Font", "F2")) && isNull(resource(0, "Font", "F2")));
    // Takes F1 from the page's own resources; the root's entry, which page 0 still uses, is left
    // alone.
    PDPageRemoveOvoResource(page, "Font", "F1");
    EXPECT_TRUE(isNull(resource(1, "Font", "F1")) && isDict(resource(0, "Font", "F1")));
    PDPageAddOvoContents(page, shared);
    PDPageRemoveOvoContents(page);
    PDPageRemoveAllOvoResources(page);

    PDDocRemovePermissions(doc, kPDPermEdit);
    EXPECT_RAISES(DocError::NotPermitted, PDPageAddOvoResource(page, "Font", "F3", shared));
    EXPECT_RAISES(DocError::NotPermitted, PDPageAddOvoContents(page, shared));
    // Five edits took effect, in this order. The refused ones and the empty removals at the start
    // have left no entry.
    EXPECT_THAT(changes, ElementsAre(kPDResourceAdded, kPDResourcesRemoved, kPDContentsAdded, kPDContentsRemoved,
                                     kPDResourcesRemoved));
}

}  // namespace
}  // namespace vern::document
