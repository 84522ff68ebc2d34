/*
 * Drives files whose bytes arrive piecemeal through a simulated server. A read takes cached bytes,
 * requests the gaps and yields until they arrive, the wait times out or the host aborts. The tests
 * script the server's onYield, move a manual clock and compare the requested ranges with an exact
 * list. The fixture owns clock, server and file, and its destructor checks that nothing stays
 * busy, open or allocated on the server. Two plain tests cover the interval set and range list by
 * themselves.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <random>

#include <vern/platform.h>
#include <vern/support.h>

#include "support/files/data_cache.h"
#include "support/files/errors.h"
#include "support/files/files.h"
#include "tests/common/limits.h"
#include "tests/common/progressive_file_sys.h"
#include "tests/common/raises.h"
#include "tests/common/scratch_directory.h"

namespace vern::test {
namespace {

constexpr int32_t kCapacity = KSFileCache::kCapacity;

std::string noise(size_t size, unsigned seed = 1) {
    std::string block(9973, '\0');  // a prime, so that misplaced pieces show
    std::mt19937 random(seed);
    for (char& c : block) c = char(random());
    std::string data;
    while (data.size() < size) data += block;
    return data.substr(0, size);
}

std::string readAt(KSFile file, int32_t offset, int32_t length) {
    std::string bytes(length, '\0');
    KSFileSetPos(file, offset);
    // Cutting the string to the count returned makes a short read visible as a shorter result.
    bytes.resize(KSFileRead(file, bytes.data(), length));
    return bytes;
}

template <class Ranges>
std::string describe(const Ranges& ranges) {
    std::string text;
    for (const KSByteRange& range : ranges)
        text += std::to_string(range.offset) + "+" + std::to_string(range.length) + " ";
    return text;
}

class Progressive : public testing::Test {
protected:
    ~Progressive() override {
        EXPECT_FALSE(KSFileIsAnyFileBusy());
        // The file must close before the server's counts are checked, since members would
        // otherwise be destroyed only after this body.
        file.reset();
        stopFiles();
        EXPECT_EQ(server.openFiles + server.livePaths, 0);
    }

    std::string read(int32_t offset, int32_t length) { return readAt(file.get(), offset, length); }
    bool readsBack(int32_t offset, int32_t length) {
        // substr stops at the end of the contents, so this also holds for a read that runs past
        // the end of the file.
        return read(offset, length) == server.contents.substr(offset, length);
    }
    // Taking the requests empties the log, so each call reports what was asked since the last one.
    std::string takeRequests() { return describe(std::exchange(server.requested, {})); }

    ManualClock clock;
    ProgressiveFileSys server{noise(100'000)};
    OwnedFile file{server.open()};
};

TEST(IntervalSet, AgreesWithABitForEachByte) {
    std::mt19937 random(1);
    IntervalSet set;
    std::string held(80, '.');
    for (int step = 0; step < 3000; ++step) {
        // An interval ends at 67 + 11 = 78 at most, inside the 80 characters of the model. Lengths
        // of zero occur too and must change nothing.
        const Interval interval = Interval::of(random() % 68, random() % 12);
        const bool adding = random() % 2;
        adding ? set.add(interval) : set.remove(interval);
        held.replace(interval.begin, interval.length(), interval.length(), adding ? '#' : '.');

        // The set is rebuilt from its gaps: all bytes count as held until a gap clears them, so a
        // missing, excess or misplaced gap shows up.
        std::string found(80, '#');
        forEachGap(set, {0, 80}, [&](Interval gap) { found.replace(gap.begin, gap.length(), gap.length(), '.'); });
        ASSERT_EQ(found, held);
    }
}

TEST(RangeList, KeepsOrderDropsRepeatsAndCutsLongRanges) {
    KSRangeList list;
    list.add(100'000, 70'000);
    list.add(-2, 12);
    list.add(5, -1);
    list.add(99'000, 72'000);
    list.add(INT32_MAX - 5, INT64_MAX);
    // Ranges are cut at 30,000 bytes. -2+12 loses its part below zero, a negative length vanishes,
    // and 99,000 to 171,000 keeps just the 1000 bytes on either side of what is listed. The last
    // range is clipped to end at INT32_MAX.
    EXPECT_EQ(describe(list), "100000+30000 130000+30000 160000+10000 0+10 99000+1000 170000+1000 2147483642+5 ");
}

TEST_F(Progressive, AsksOnlyForWhatIsNeitherCachedNorPending) {
    server.deliver({100, 100});
    KSByteRange ranges[] = {{60'000, 50'000}, {0, 300}, {250, 100}, {200'000, 5}};
    KSFileMReadRequest(file.get(), ranges, 4);
    // The first range is clipped to the file's 100,000 bytes and split. Bytes 100 to 199 are
    // cached, and 250 to 299 are pending from the range before, which leaves 300+50. The range
    // beyond the end asks for nothing.
    EXPECT_EQ(takeRequests(), "60000+30000 90000+10000 0+100 200+100 300+50 ");
    EXPECT_EQ(ranges[0].length, 40'000);

    KSFileMReadRequest(file.get(), ranges, 4);
    EXPECT_TRUE(readsBack(120, 50));
    EXPECT_EQ(server.accesses(), 1);
    EXPECT_EQ(server.bytesDelivered, 100) << "cached bytes are read without yielding";

    // Clearing forgets pending requests but keeps cached bytes: 90 to 99 are requested again, 100
    // to 109 are not.
    KSFileClearUL(file.get());
    EXPECT_TRUE(readsBack(90, 20));
    EXPECT_EQ(takeRequests(), "90+10 ");
}

TEST_F(Progressive, StopsAtTheEndEvenIfItIsLearntLate) {
    server.lengthKnown = false;
    server.deliver({0, 10});
    EXPECT_TRUE(readsBack(5, 1000)) << "a push is not the last merely because the length is unknown";

    // The length becomes known during the wait itself, so the read must look at it again after
    // yielding. It then returns the last 10 bytes instead of waiting for 50.
    server.onYield = [&] { server.lengthKnown = server.deliverAll(); };
    EXPECT_EQ(read(99'990, 50), server.contents.substr(99'990));
    EXPECT_EQ(read(100'500, 50), "");
    EXPECT_EQ(KSFileGetPos(file.get()), 100'000);
}

TEST_F(Progressive, AFileLargerThanTheCacheComesBackFromShuffledPieces) {
    server.contents = noise(10'000'000);
    std::mt19937 random(2);
    std::vector<KSByteRange> pieces;
    for (int32_t offset = 0; offset < 10'000'000; offset += pieces.back().length) {
        pieces.push_back({offset, int32_t(1 + random() % 20'000)});
    }
    std::shuffle(pieces.begin(), pieces.end(), random);
    for (const KSByteRange& piece : pieces) server.deliver(piece);

    // Answers arrive in random order too, so a read may not assume that the first gap is filled
    // first.
    server.onYield = [&] {
        std::shuffle(server.outstanding.begin(), server.outstanding.end(), random);
        server.deliverAll();
    };
    for (int32_t offset = 0; offset < 10'000'000; offset += 700'001) ASSERT_TRUE(readsBack(offset, 700'001));
    EXPECT_TRUE(readsBack(3'000'000, kCapacity)) << "its own bytes are evicted while it waits";
    // A read must fit in the cache as a whole, so one byte more than the capacity is refused.
    EXPECT_RAISES(FileError::General, read(0, kCapacity + 1));
}

TEST_F(Progressive, FilesShareOneCacheThatLosesItsOldestBytes) {
    ProgressiveFileSys other(noise(2 * kCapacity, 2));
    server.deliver({0, 1000});
    server.deliver({1000, 1000});
    for (int round = 0; round < 2; ++round) {
        const OwnedFile large(other.open());
        // Together with the 2000 bytes above this fills the cache exactly. The second round
        // therefore fits only if the room of the file closed after the first is reused.
        other.deliver({0, kCapacity - 2000});
    }
    EXPECT_TRUE(readsBack(0, 2000));
    EXPECT_EQ(takeRequests(), "") << "a closed file's room is used before anything is evicted";

    const OwnedFile large(other.open());
    other.deliver({0, kCapacity - 2000});
    // The cache is full and both files are open, so these 500 bytes push out the oldest piece,
    // which is the first 1000 bytes delivered.
    other.deliver({kCapacity, 500});
    EXPECT_TRUE(readsBack(0, 2000));
    EXPECT_THAT(takeRequests(), testing::StartsWith("0+1000 "));

    other.deliver({0, kCapacity / 2});
    EXPECT_RAISES(FileError::General, other.deliver({kCapacity + 500, kCapacity / 2 + 1}));
}

TEST_F(Progressive, RaisesBusyUntilTheRequestTimesOut) {
    // The call returns the previous setting, which was off.
    EXPECT_FALSE(KSFileRaiseIfBusy(file.get(), true));
    EXPECT_RAISES(FileError::Busy, read(0, 10));
    clock.advance(299'000);
    EXPECT_RAISES(FileError::Busy, read(0, 10));
    // The clock now stands 300,000 past the first request. Repeated attempts neither restart that
    // period nor send the request again, and bytes that come late are still accepted.
    clock.advance(1000);
    EXPECT_RAISES(FileError::TimedOut, read(0, 10));
    EXPECT_EQ(takeRequests(), "0+10 ");
    server.deliverAll();
    EXPECT_TRUE(readsBack(0, 10));
}

TEST_F(Progressive, AWaitEndsInATimeOutOrAnAbortThatLasts) {
    int yields = 0;
    server.onYield = [&] {
        // Counts a yield only if both busy queries answer true while the read waits. Three steps
        // of 100,000 reach the time-out.
        yields += KSFileIsBusy(file.get()) && KSFileIsAnyFileBusy();
        clock.advance(100'000);
    };
    EXPECT_RAISES(FileError::TimedOut, read(0, 10));
    EXPECT_EQ(yields, 3);

    server.deliverAll();
    server.onYield = [&] { server.aborted = true; };
    EXPECT_RAISES(FileError::Aborted, read(20, 10));
    server.aborted = false;
    // The abort sticks to the file: bytes 0 to 9 were delivered, yet reading them raises even
    // after the server stops reporting it. An empty read still succeeds, and new requests are not
    // passed on.
    EXPECT_RAISES(FileError::Aborted, read(0, 10));
    EXPECT_EQ(read(0, 0), "");
    KSByteRange range = {500, 10};
    KSFileMReadRequest(file.get(), &range, 1);
    EXPECT_EQ(takeRequests(), "0+10 20+10 ");
}

TEST_F(Progressive, ListenersHearOfBothEndsOfAYieldThatRaises) {
    // The listener has no captures, as a plain function pointer requires, so the log has to be
    // static. Clearing it keeps repeated runs apart.
    static std::string log;
    log.clear();
    const KSYieldNotifyProc listen = [](KSBool starting, void* name) {
        (log += starting ? "+" : "-") += *static_cast<char*>(name);
    };
    char names[] = "abc";
    for (int i = 0; i < 3; ++i) KSFileRegisterYieldNotifyProc(listen, names + i);
    // All three share one procedure, so the name pointer decides which registration goes.
    KSFileUnregisterYieldNotifyProc(listen, names + 1);

    EXPECT_TRUE(readsBack(0, 10));
    server.onYield = [] { KSRaise(42); };
    EXPECT_RAISES(42, read(10, 10));
    // Listeners hear the end in reverse order, and the second group shows that they hear it even
    // when the yield raises.
    EXPECT_EQ(log, "+a+c-c-a+a+c-c-a");
    EXPECT_FALSE(KSFileIsBusy(file.get()));
}

TEST_F(Progressive, TheHostMayReadOrCloseTheFileWhileAReadWaits) {
    bool nested = false;
    server.onYield = [&] {
        // The flag is set before the nested read starts, so the yield inside that read skips this
        // branch and delivers instead of recursing without end.
        if (!std::exchange(nested, true)) nested = readsBack(5000, 10);
        server.deliverAll();
    };
    EXPECT_TRUE(readsBack(0, 10));
    EXPECT_TRUE(nested);
    // The nested read moved the position to 5010; the outer read must still finish at its own 10.
    EXPECT_EQ(KSFileGetPos(file.get()), 10);

    // Releasing ownership first keeps the fixture from closing the file a second time.
    server.onYield = [&] { KSFileClose(file.release()); };
    EXPECT_RAISES(FileError::InvalidFile, read(10, 10));
}

TEST_F(Progressive, AFailedRequestIsMadeAgain) {
    server.failAt(1, 42);
    EXPECT_RAISES(42, read(0, 10));
    // The failed range may not stay marked as pending, or this read would wait for bytes that no
    // request will bring.
    EXPECT_TRUE(readsBack(0, 10));
}

TEST_F(Progressive, WorksWithoutYieldOrStatus) {
    // The shortened size ends the record before getStatus, so the abort set below goes unseen.
    // With no yield procedure either, the listener is what delivers the bytes.
    server.fileSys()->size = offsetof(KSFileSysRec, getStatus);
    server.fileSys()->yield = nullptr;
    server.aborted = true;
    KSFileRegisterYieldNotifyProc([](KSBool, void* self) { static_cast<ProgressiveFileSys*>(self)->deliverAll(); },
                                  &server);
    EXPECT_TRUE(readsBack(0, 10));
}

TEST_F(Progressive, AnOpenWithoutACacheClosesTheFile) {
    file.reset();
    const ScratchDirectory scratch;
    VernSetTempDirectory((scratch / "missing").c_str());
    KSFile opened = nullptr;
    EXPECT_EQ(KSFileSysOpenFile(server.fileSys(), server.path(), KSFileModeRead, &opened), 2u);
    // No handle is handed out on failure, so the caller cannot close anything; the fixture's
    // destructor confirms that the server's file was closed.
    EXPECT_EQ(opened, nullptr);
}

TEST_F(Progressive, RecoversFromAnyFailedAllocation) {
    // Each round lets one more allocation succeed before failures begin, which moves the failure
    // through opening, delivery and reading in turn. The loop ends with the first round that
    // raises nothing.
    for (uint64_t successes = 0;; ++successes) {
        file.reset();
        const KSErrorCode error = raisedBy([&] {
            const FailingAllocations failing(successes);
            file.reset(server.open());
            server.deliver({500, 10});
            read(0, 70'000);
        });
        // If the open succeeded, the same file must be readable once allocations work again, so a
        // failure may not leave half-recorded ranges behind.
        if (file) {
            ASSERT_TRUE(readsBack(0, 70'000));
        }
        if (error == 0) break;
        ASSERT_EQ(error, 2u);
    }
}

}  // namespace
}  // namespace vern::test
