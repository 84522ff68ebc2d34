/*
 * Tests the disk cache of streams through what it leaves on disk: an index, and a file for each
 * entry, in a scratch folder. The fixture starts the cache and shuts it down, and a second start()
 * within a test acts as a restart. Index records run from the least to the most recently used, and
 * hold the key in hex, the attributes, the file name, a time and the size.
 */
#include <gmock/gmock.h>

#include "platform/system/heap.h"
#include "support/files/files.h"
#include "support/streams/stream.h"
#include "tests/common/limits.h"
#include "tests/common/scratch_directory.h"
#include "tests/common/support_fixture.h"

namespace vern::test {
namespace {

class DiskCache : public SupportFixture {
protected:
    DiskCache() { start(); }
    ~DiskCache() override { PCacheShutdown(); }

    void start() {
        // The index lies in the cache folder itself, so names() counts it with the entries. The
        // limit of 12000 bytes holds two entries of 5000 but not a third.
        PCacheInit(KSGetDefaultFileSys(), asPathName((folder / "index").c_str()), folder.path().c_str(), 12'000);
    }

    static bool add(const char* key, const std::string& data, bool encode = false) {
        const OwnedStream stm(KSMemStmRdOpen(data.data(), int32_t(data.size())));
        return PCacheAddStream(key, 1, "1 (2) 3", stm.get(), encode);
    }

    static bool has(const char* key) { return PCacheIsKeyInCache(key, 1); }

    ScratchDirectory folder;
};

TEST_F(DiskCache, KeepsEntriesAcrossARestartAndEvictsTheLeastRecentlyUsed) {
    ASSERT_TRUE(add("a", "replaced") && add("a", std::string(5000, 'a')) && add("b", std::string(5000, 'b')));
    EXPECT_THAT(folder.read("index"), testing::MatchesRegex("# KestrinCache-0.1 \r\n"
                                                            R"(# <61> \(1 \\\(2\\\) 3\) \(.+\) \([0-9]{14}\) \(5000\))"
                                                            "\r\n# <62> .*"));
    // This lookup counts as a use: it puts `a` behind `b`, so that `b` is the one to go.
    EXPECT_TRUE(has("a"));
    start();
    // Encoding makes 4000 bytes into more than 5000, which pushes the total past 12000.
    ASSERT_TRUE(add("c", std::string(4000, 'c'), true));
    EXPECT_FALSE(has("b"));
    EXPECT_EQ(folder.names().size(), 3U);

    const PCacheEntry entry = PCacheGetEntry("c", 1);
    char attributes[4];
    // The answer is the full length, 7, though just three characters and the terminator fit.
    EXPECT_EQ(PCacheEntryGetAttrs(entry, attributes, sizeof attributes), 7);
    EXPECT_STREQ(attributes, "1 (");
    EXPECT_EQ(PCacheEntryGetAttrs(nullptr, attributes, sizeof attributes), 0);
    EXPECT_STREQ(attributes, "");
    KSFileSys fileSys = nullptr;
    const OwnedPath path(PCacheEntryGetPathName(entry, &fileSys));
    EXPECT_GT(KSFileGetEOF(openFile(fileSys, path.get(), KSFileModeRead).get()), 5000);
    PCacheEntryDestroy(entry);

    EXPECT_EQ(PCacheRemoveAll(), 0U);
    EXPECT_THAT(folder.names(), testing::ElementsAre("index"));
}

TEST_F(DiskCache, TrustsNothingInTheIndex) {
    folder.write("sub/precious", "x");
    // The cache is already running, so it must read the index anew. A file name with a directory,
    // a negative size and a cut-off record are dropped, and reading goes on to `d`, which counts
    // as present though no file `f` was written.
    folder.write("index",
                 "# KestrinCache-0.1 \r\n# <61> () (sub/precious) () (1)\r\n# <62> () (f) () (-5)\r\n# <63> ()\r\n"
                 "junk\r\n# <64> () (f) () (1)\r\n");
    EXPECT_FALSE(has("a") || has("b") || has("c"));
    EXPECT_TRUE(has("d"));
    PCacheRemoveAll();
    EXPECT_EQ(folder.read("sub/precious"), "x");
}

// Wherever memory runs out during a lookup, the entries stay, and the one looked up is touched only if it was found.
TEST_F(DiskCache, LosesNoEntryWhenMemoryRunsShort) {
    ASSERT_TRUE(add("a", "first") && add("b", "second"));
    const auto firstKey = [&] {
        MemInvokeClientCallbacks(-1);
        const std::string index = folder.read("index");
        return index.substr(index.find("# <") + 3, 2) == "61" ? "a" : "b";
    };
    for (uint64_t successes = 0;; ++successes) {
        // Takes the least recently used key, since touching the other would leave the order as it
        // is.
        const char* touched = firstKey();
        const uint64_t start = platform::allocationCount();
        PCacheEntry entry = nullptr;
        {
            const FailingAllocations failing(successes, 1);
            entry = PCacheGetEntry(touched, 1);
        }
        // If the lookup made no more allocations than were let through, the failure was not
        // reached, and the earlier rounds have tried each point before it.
        const bool done = platform::allocationCount() - start <= successes;
        // A lookup that could not get its memory finds nothing, and touches nothing.
        if (entry) {
            EXPECT_STRNE(firstKey(), touched) << successes;
        }
        PCacheEntryDestroy(entry);
        ASSERT_TRUE(has("a") && has("b")) << successes;
        if (done) break;
    }
}

// An index may name a key twice. The later entry, the more recently used, is the one found, touched and replaced.
TEST_F(DiskCache, AKeyNamedTwiceIsItsLaterEntry) {
    folder.write("old", "o");
    folder.write("new", "n");
    folder.write("index", "# KestrinCache-0.1 \r\n# <61> (old) (old) () (1)\r\n# <61> (new) (new) () (1)\r\n");
    const auto attributesOf = [](const char* key) {
        const PCacheEntry entry = PCacheGetEntry(key, 1);
        char attributes[16] = "";
        if (entry) PCacheEntryGetAttrs(entry, attributes, sizeof attributes);
        PCacheEntryDestroy(entry);
        return std::string(attributes);
    };
    EXPECT_EQ(attributesOf("a"), "new");
    const PCacheEntry entry = PCacheGetEntry("a", 1);
    char buffer[] = "xxxxxxxx";
    EXPECT_EQ(PCacheEntryGetAttrs(entry, buffer, sizeof buffer), 3);
    // Four bytes are written, and the rest of the buffer is left alone.
    EXPECT_EQ(std::string(buffer, sizeof buffer), std::string("new\0xxxx\0", 9));
    PCacheEntryDestroy(entry);
    ASSERT_TRUE(add("a", "replacement"));
    EXPECT_EQ(attributesOf("a"), "1 (2) 3");
    const std::vector<std::string> names = folder.names();
    // Replacing removes the file of the entry it replaces, here `new`; `old` belongs to the
    // earlier record.
    EXPECT_THAT(names, testing::Contains("old"));
    EXPECT_THAT(names, testing::Not(testing::Contains("new")));
}

TEST_F(DiskCache, ACopyThatFailsLeavesNothing) {
    // Raises as soon as it is read; the add must answer false and leave no partial file.
    const OwnedStream failing(KSProcStmRdOpen([](auto*, auto, void*) -> int32_t { KSRaise(1); }, nullptr));
    EXPECT_FALSE(PCacheAddStream("a", 1, "", failing.get(), false));
    EXPECT_THAT(folder.names(), testing::ElementsAre("index"));
}

}  // namespace
}  // namespace vern::test
