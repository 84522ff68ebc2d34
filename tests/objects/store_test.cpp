// Objects must be the same whether or not they have left memory in between.
#include <random>
#include <vector>

#include "objects/document.h"
#include "platform/system/heap.h"
#include "support/files/errors.h"
#include "tests/common/limits.h"
#include "tests/common/objects_fixture.h"
#include "tests/common/progressive_file_sys.h"

namespace vern::objects {
namespace {

using std::string;
using std::to_string;
using test::describe;
using test::PdfBuilder;
using Storage = test::ObjectsFixture;

constexpr int64_t kCeiling = 125000;  // The smallest budget and its margin.

// Later tests count on this layout: /A holds the object's own number at 0, a string at 1, nested
// arrays at 2 and a reference to object 1 at 3. The 200 characters under /B give each object a
// known bulk.
string pagesFile(int count) {
    PdfBuilder pdf;
    for (int number = 1; number <= count; ++number) {
        pdf.add("<< /A [" + to_string(number) + " (text) [[]] 1 0 R] /B << /C (" + string(200, 'c') + ") >> >>");
    }
    return pdf.finish();
}

TEST_F(Storage, SpillingChangesNothing) {
    OvoDoc doc = OvoNewDoc(false);
    const OvoObj dict = OvoNewDict(doc, true, 0), array = OvoNewArray(doc, false, 0);
    // An index past the end appends, so the largest one works for any length.
    const auto append = [&](OvoObj value) { OvoArrayInsert(array, INT32_MAX, value); };
    // Each value goes in both as a fixed number and as an integer. 0x30000 is exactly 3.0 and must
    // not come back as the integer 3, and the extremes must keep their last bit.
    for (const int32_t value : {0, 1, -1, 0x30000, 0xFFFF, 0x12345, INT32_MAX, INT32_MIN, INT32_MIN + 1}) {
        append(directFixed(value));
        append(directInteger(value));
    }
    // Steps of 7 try 9363 fractions from 0 to 65534, and each must return bit for bit.
    for (Fixed fraction = 0; fraction < 0x10000; fraction += 7) append(directFixed(fraction));
    // These names hold characters with a meaning in PDF syntax. In the sixth, "#20" would come
    // back as a space if the number sign were written as it is.
    for (const string& name :
         std::vector<string>{"", "a b", "(", "a/b", "%", "\x80#20", string(509, 'n'), string(510, 'n')}) {
        append(directName(intern(name)));
    }
    string bytes(65535, '\0');
    // Runs through all 256 byte values again and again, line ends, parentheses and backslashes
    // among them.
    for (size_t index = 0; index < bytes.size(); ++index) bytes[index] = char(index);
    append(newString(doc, bytes));
    OvoDictPut(dict, intern("odd key"), array);
    OvoDictPut(dict, "A"_atom, kNull);
    OvoObjSetClientFlag(array, 4);

    const string before = describe(dict);
    OvoObjUnload(dict);
    // The string alone takes 65535 bytes, so a cost below 10000 shows that the contents really
    // left memory and that the next line has to read them back.
    EXPECT_LT(doc->store().cost(), 10000);
    EXPECT_TRUE(describe(dict) == before);
    // The old handle must still name the same array, and its client flag must have been kept with
    // it.
    EXPECT_TRUE(OvoObjEqual(OvoDictGet(dict, intern("odd key")), array) && OvoObjGetClientFlag(array));
}

// The same random edits go to a document that is never trimmed and to one that always is.
TEST_F(Storage, EditsSurviveTheSmallestBudget) {
    constexpr int kObjects = 500;
    const auto edit = [&](OvoDoc doc, int64_t ceiling) {
        // The fixed seed gives every run the same sequence, so the documents receive the same
        // edits and can be compared at the end.
        std::mt19937 random(1);
        std::vector<OvoObj> arrays;
        for (int number = 1; number <= kObjects; ++number) arrays.push_back(OvoDictGet(object(doc, number), "A"_atom));
        for (int step = 0; step < 2000; ++step) {
            const OvoObj array = arrays[random() % arrays.size()], other = arrays[random() % arrays.size()];
            // An earlier step may have destroyed the array, and its handle then reads as null.
            const OvoObj first = isArray(other) ? OvoArrayGet(other, 1) : kNull;
            // Some random edits are refused, such as linking an object that already has a
            // container. The error is swallowed here, and the final comparison shows whether the
            // runs refused alike.
            test::raisedBy([&] {
                switch (random() % 6) {
                case 0: return OvoArrayInsert(array, 1, newString(doc, string(random() % 300, 's')));
                // Odd steps make an indirect array and even ones a direct one. Each new array
                // joins the list, so later steps can change or nest it.
                case 1: return OvoArrayInsert(array, 1, arrays.emplace_back(OvoNewArray(doc, step % 2, 0)));
                case 2: return OvoArrayRemove(other, first), OvoArrayPut(array, 2, first);
                case 3: return OvoObjDestroy(first);
                case 4: return OvoObjSetClientFlag(array, 1);
                default: MemInvokeClientCallbacks(ceiling == kCeiling ? 5000 : 1);
                }
            });
            // Checked after every step, so the budget has to hold throughout and not just at the
            // end.
            EXPECT_LT(doc->store().cost(), ceiling);
        }
        string all;
        for (const OvoObj array : arrays) all += describe(array) + to_string(OvoObjGetClientFlag(array));
        for (int number = 1; number <= kObjects; ++number) all += describe(object(doc, number));
        return all;
    };

    const string file = pagesFile(kObjects);
    // This run is the yardstick, with a budget too large to be reached. The two below have a
    // budget of 0 and differ in the last flag given to open.
    OvoSetMaxDocStorage(INT32_MAX);
    const string expected = edit(open(file), INT32_MAX);
    OvoSetMaxDocStorage(0);
    EXPECT_TRUE(edit(open(file, false, false), kCeiling) == expected);
    EXPECT_TRUE(edit(open(file, false, true), kCeiling) == expected);
}

TEST_F(Storage, ReadingAgainMakesNoNewEntries) {
    OvoDoc doc = open(pagesFile(1000));
    const auto readAll = [&] {
        for (int number = 1; number <= 1000; ++number) describe(object(doc, number));
        MemInvokeClientCallbacks(-1);
        return KSFileGetEOF(OvoDocGetTempFile(doc));
    };
    // The first pass may write to the temporary file. The second reads the same objects again and
    // must leave its length as it was.
    const int32_t spilled = readAll();
    EXPECT_EQ(readAll(), spilled);
}

TEST_F(Storage, MemoryPressureTakesOnlyUnchangedObjects) {
    OvoDoc doc = open(pagesFile(100));
    for (int number = 1; number <= 100; ++number) describe(object(doc, number));
    // This pointer into an unchanged object has been lent out, so the object's characters must
    // stay readable when memory is asked back.
    const char* lent = OvoStringValue(OvoArrayGet(OvoDictGet(object(doc, 2), "A"_atom), 1), nullptr);
    // New in this document, so the file has no copy of it to read again, and memory pressure must
    // leave it alone. Its 50000 bytes are nearly the whole cost that remains.
    const OvoObj changed = OvoNewString(doc, true, nullptr, 50000);

    EXPECT_TRUE(MemInvokeClientCallbacks(10000));
    EXPECT_FALSE(MemInvokeClientCallbacks(-1));
    EXPECT_NEAR(double(doc->store().cost()), 50000, 5000);
    EXPECT_STREQ(lent, "text");
    EXPECT_EQ(copyString(changed).size(), 50000U);
}

// An allocation that failed asks for nothing in particular: the document used longest ago gives back a little, and
// everything else stays.
TEST_F(Storage, AFailedAllocationTakesALittleFromOneDocument) {
    // The loop below reads older first and newer second, which makes older the one used longest
    // ago.
    OvoDoc older = open(pagesFile(200)), newer = open(pagesFile(200));
    for (const OvoDoc doc : {older, newer}) {
        for (int number = 1; number <= 200; ++number) describe(object(doc, number));
    }
    const int64_t olderCost = older->store().cost(), newerCost = newer->store().cost();
    EXPECT_TRUE(MemInvokeClientCallbacks(kMemReleaseSome));
    EXPECT_LT(older->store().cost(), olderCost);
    EXPECT_GT(older->store().cost(), olderCost * 3 / 4);
    EXPECT_EQ(newer->store().cost(), newerCost);

    // With nothing left to give, the allocation is still tried again.
    while (MemInvokeClientCallbacks(kMemReleaseAll)) continue;
    EXPECT_TRUE(MemInvokeClientCallbacks(kMemReleaseSome));
}

TEST_F(Storage, ReadsWithinATightHeap) {
    OvoSetMaxDocStorage(INT32_MAX);
    OvoDoc doc = open(pagesFile(1000));
    // The strings under /B alone come to 200000 bytes and the budget above is out of reach, so the
    // reading succeeds only if objects are given back when the heap runs short.
    const test::MemoryLimit limit(40000);
    for (int number = 1; number <= 1000; ++number) {
        ASSERT_EQ(OvoIntegerValue(OvoArrayGet(OvoDictGet(object(doc, number), "A"_atom), 0)), number);
    }
}

// One failure runs the memory callback in the middle of the work; a second makes the work fail.
TEST_F(Storage, AnyAllocationMayFail) {
    const string file = pagesFile(60);
    for (const uint64_t failures : {1, 2}) {
        // Each round lets one more allocation succeed before the failures begin, so the fault
        // moves through every allocation of the work in turn.
        for (uint64_t successes = 0;; ++successes) {
            OvoDoc doc = open(file, false, true);
            const OvoObj target = OvoDictGet(object(doc, 60), "A"_atom);
            KSStm data = streamOver("data");
            const string before = describe(object(doc, 1));

            const uint64_t start = platform::allocationCount();
            OvoObj copy = kNull;
            const KSErrorCode code = test::raisedBy([&] {
                // Lives only inside the lambda, so the checks after it run with allocations
                // working again.
                const test::FailingAllocations failing(successes, failures);
                copy = OvoObjCopyTree(object(doc, 2), doc, nullptr, nullptr);
                OvoArrayPut(target, 9, OvoNewStream(doc, true, data, 0, false, kNull, kNull, 4));
                OvoObjUnload(object(doc, 60));
                // The target was unloaded with object 60 a line above, so this put goes through a
                // handle whose contents may have to be read back.
                OvoArrayPut(target, 10, copy);
            });
            // The work made no more allocations than were allowed to succeed, so no failure was
            // met and higher counts would add nothing.
            const bool done = platform::allocationCount() - start <= successes;

            // A single failure must be made good by the memory callback, so an error is accepted
            // only with two failures, and then only lack of memory.
            EXPECT_TRUE(code == 0 || (failures == 2 && Error{code}.isOutOfMemory())) << std::hex << code;
            EXPECT_EQ(describe(object(doc, 1)), before);
            EXPECT_EQ(describe(OvoArrayGet(target, 1)), "(text)");
            if (code == 0) {
                EXPECT_EQ(describe(OvoArrayGet(target, 9)), "<</Length 4>>{data}");
            }
            OvoDocDispose(doc);
            if (done) break;
        }
    }
}

TEST_F(Storage, AReadThatFailedCanBeTriedAgain) {
    const string file = pagesFile(300);
    test::ProgressiveFileSys server(file, test::ProgressiveFileSys::Kind::Direct);
    const OwnedFile handle(server.open());
    const OwnedStream stm(KSFileStmRdOpen(handle.get(), 64));
    const string expected = describe(object(open(file), 250));

    for (int64_t nth = 1;; ++nth) {
        OvoDoc doc = OvoNewDoc(true);
        OvoDocOpen(doc, stm.get(), false, 0, 0);
        // Set after the document is opened, so that the fault falls in reading object 250. The
        // document is new each time, since one that had already read the object would not need the
        // file.
        server.failAt(nth, codeOf(FileError::Busy));
        const KSErrorCode code = test::raisedBy([&] { describe(object(doc, 250)); });
        // The second try on the same document must give the full object, so a failed read may
        // leave nothing half done behind.
        EXPECT_EQ(describe(object(doc, 250)), expected);
        OvoDocDispose(doc);
        // No error means that the object needed fewer reads than nth, so every read has had its
        // turn to fail.
        if (code == 0) break;
        EXPECT_EQ(code, codeOf(FileError::Busy));
    }
}

TEST_F(Storage, ChangesStayInMemoryWhenTheyCannotBeSpilled) {
    OvoDoc doc = open(pagesFile(500));
    // Open for reading only, the temporary file can take no changed objects, so they must remain
    // in memory even above the usual ceiling.
    ASSERT_EQ(KSFileReopen(OvoDocGetTempFile(doc), KSFileModeRead), 0U);
    for (int number = 1; number <= 500; ++number) OvoDictPut(object(doc, number), "N"_atom, directInteger(number));
    OvoObjUnload(object(doc, 1));
    MemInvokeClientCallbacks(-1);
    for (int number = 1; number <= 500; ++number) ASSERT_EQ(getInteger(object(doc, number), "N"_atom, 0), number);
    EXPECT_GT(doc->store().cost(), kCeiling);
}

}  // namespace
}  // namespace vern::objects
