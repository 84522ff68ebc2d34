/*
 * Checks the allocator's memory budget, its callbacks for reclaiming memory, and the element
 * pools. A MemoryLimit makes large requests fail on demand, so that caches are asked to give
 * memory back and error paths run without exhausting the machine. Functions that answer null are
 * paired with twins that raise.
 */
#include <gmock/gmock.h>
#include <sanitizer/asan_interface.h>

#include <vern/support.h>

#include "support/memory/containers.h"
#include "tests/common/limits.h"
#include "tests/common/raises.h"

namespace vern::test {
namespace {

using testing::ElementsAre;

constexpr size_t kLarge = 100'000;

// A cache that notes each time it is asked for memory.
struct Cache {
    Cache(std::vector<int>& log, int name, uint32_t priority, size_t bytes)
        : log(log), name(name), held(bytes ? KSmalloc(bytes) : nullptr) {
        MemRegisterClientCallback(giveBack, this, priority);
    }
    // The callback holds a raw pointer to this object, so it is unregistered before the members
    // are destroyed.
    ~Cache() { MemUnregisterClientCallback(giveBack, this); }

    static KSBool giveBack(int32_t, void* self) {
        auto& cache = *static_cast<Cache*>(self);
        cache.log.push_back(cache.name);
        EXPECT_EQ(KSmalloc(INT32_MAX), nullptr) << "and asks nobody";
        // A cache with nothing to give raises instead of returning false; the allocator must take
        // that as no help and go on to the next.
        if (!cache.held) KSRaise(codeOf(GeneralError::NotAvailable));
        cache.held.reset();
        return true;
    }

    std::vector<int>& log;
    int name;
    Block<void> held;
};

TEST(Memory, CallbacksRunByPriorityUntilOneReleasesAndTheAllocationIsRetriedOnce) {
    std::vector<int> asked;
    // Second and third share priority 100 and are asked in order of registration, after first with
    // 200. Third is the first to hold memory, so fourth and fifth are left alone.
    const Cache second(asked, 2, 100, 0), first(asked, 1, 200, 0), third(asked, 3, 100, kLarge);
    const Cache fourth(asked, 4, 10, kLarge), fifth(asked, 5, 1, kLarge);
    const MemoryLimit limit(1000);

    const Block<void> block(KSmalloc(kLarge));
    EXPECT_NE(block, nullptr);
    EXPECT_THAT(asked, ElementsAre(1, 2, 3));

    asked.clear();
    // Third is empty by now, so fourth gives up 100,000 bytes. The single retry for 200,000 still
    // fails, and fifth is not asked.
    EXPECT_RAISES(GeneralError::Exhausted, KSSureMalloc(2 * kLarge));
    EXPECT_THAT(asked, ElementsAre(1, 2, 3, 4));

    // The purge also reaches fifth, whose 100,000 bytes join the 100,000 from fourth.
    KSDebug(kKSDebugPurge);
    EXPECT_GE(KSMemAvail(), 2 * kLarge);
}

TEST(Memory, TheBudgetSeesContainersAndFailedGrowthKeepsTheBlock) {
    const MemoryLimit limit(kLarge);
    EXPECT_RAISES(GeneralError::Exhausted, Vector<char>(2 * kLarge));
    // With a 64-bit size_t the product is 2^64 + 2, which wraps to 2, so an unchecked
    // multiplication would return a tiny block.
    EXPECT_EQ(KScalloc(SIZE_MAX / 2 + 2, 2), nullptr);

    const uint32_t before = KSMemAvail();
    char* text = KSallocstrcpy("kept");
    EXPECT_EQ(KSrealloc(text, 2 * kLarge), nullptr);
    EXPECT_STREQ(text, "kept");
    // Reallocating to zero frees the block, so this null, unlike the one above, means the text is
    // gone. The budget returns to its level before the copy was made.
    EXPECT_EQ(KSrealloc(text, 0), nullptr);
    EXPECT_EQ(KSMemAvail(), before);
}

TEST(Memory, TheFormsThatAnswerNullDoSoForNullAndTheirRaisingTwinsCallItABadArgument) {
    EXPECT_EQ(KSallocstrcpy(nullptr), nullptr);
    EXPECT_RAISES(GeneralError::BadArgument, KSSureAllocstrcpy(nullptr));
    EXPECT_EQ(os_newPoolElement(nullptr), nullptr);
    EXPECT_RAISES(GeneralError::BadArgument, os_newElement(nullptr));
}

TEST(Pool, StopsAtItsLimitAndRecyclesLastInFirstOut) {
    const OsPool pool = os_newPool(16, 4, 10, 2, 0);
    void* last = nullptr;
    for (int i = 0; i < 10; ++i) last = os_newElement(pool);
    EXPECT_EQ(os_newPoolElement(pool), nullptr);
    EXPECT_RAISES(GeneralError::Exhausted, os_newElement(pool));

    os_freeElement(pool, last);
#if __has_feature(address_sanitizer)
    // Freed elements stay inside the pool's own memory, so they are poisoned for the sanitizer to
    // notice later use.
    EXPECT_TRUE(__asan_address_is_poisoned(last));
#endif
    EXPECT_EQ(os_newElement(pool), last);
    os_freePool(pool);
    EXPECT_RAISES(GeneralError::BadArgument, os_newPool(4, -2, 0, 0, 0));
}

TEST(Pool, CountsInFourByteUnitsButAlignsForPointers) {
    const OsPool pool = os_newPool(10, 0, 0, 0, 0);
    // The loop takes 86 elements, one more than the 85 in the first status field; the second field
    // is 170, twice that.
    for (int i = 0; i < 86; ++i) EXPECT_EQ(uintptr_t(os_newElement(pool)) % alignof(void*), 0U);
    OsPoolStatus status;
    os_poolStatus(pool, &status);
    EXPECT_THAT(status, testing::FieldsAre(85, 170, 1024U, INT32_MAX, 0));
    os_freePool(pool);
}

}  // namespace
}  // namespace vern::test
