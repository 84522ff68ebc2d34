/*
 * Exercises the record lists, pooled lists, pointer lists and linked rings at their limits: size
 * ceilings, indexes out of range, failing allocations and removal during a walk. The lists that
 * grow without a fixed count are filled in endless loops, which end when the expected error is
 * raised. Each test disposes of the list it makes.
 */
#include <gmock/gmock.h>

#include <random>
#include <span>

#include "tests/common/limits.h"
#include "tests/common/support_fixture.h"

namespace vern::test {
namespace {

using Lists = SupportFixture;

TEST_F(Lists, RecordsStayBelow64KB) {
    const struct {
        uint16_t size, capacity, held;
        GeneralError error;
    } cases[] = {{1024, 32, 32, GeneralError::NoMemory},
                 {1025, 32, 32, GeneralError::LimitExceeded},
                 {1024, 0, 36, GeneralError::LimitExceeded}};
    for (const auto& c : cases) {
        const RecLst list = NewSizedRecLst(c.size, 0, c.capacity, 32);
        EXPECT_RAISES(c.error, while (true) RecLstAdd(list, nullptr));
        // The failed addition must leave the earlier records counted and the list fit to be
        // disposed of.
        EXPECT_EQ(list->count, c.held);
        RecLstDispose(list);
    }
}

TEST_F(Lists, RecordsAreCopiedRemovedAndWalked) {
    const RecLst list = NewRecLst(2);
    // There is no last record to copy while the list is empty.
    EXPECT_RAISES(GeneralError::BadArgument, RecLstDup(list));
    for (const uint16_t value : {1, 2, 3, 4}) RecLstAdd(list, &value);
    RecLstDup(list);
    // The copy made 1, 2, 3, 4, 4, and removing the first leaves four records, so index 4 is just
    // past the end.
    RecLstRemove(list, 0);
    EXPECT_RAISES(GeneralError::BadArgument, RecLstRemove(list, 4));
    EXPECT_THAT(std::span(static_cast<uint16_t*>(list->data), list->count), testing::ElementsAre(2, 3, 4, 4));
    EXPECT_FALSE(RecLstEnum(
        list, [](void* record, void*) -> KSBool { return *static_cast<uint16_t*>(record) != 3; }, nullptr));

    RecLstFreeItems(list);
    EXPECT_EQ(RecLstAdd(list, nullptr), 0);
    EXPECT_EQ(list->capacity, 32);
    RecLstDispose(list);
}

TEST_F(Lists, PooledElementsStayPutAndPointersCountFourBytes) {
    const RecLst list = NewPooledRecLst(6, 0);
    PooledRecLstAddNew(list, "first");
    PooledRecLstAddNew(list, "other");
    // The list's data holds pointers to the elements. Removal shifts the pointers, but the element
    // itself keeps its address and content.
    const char* other = static_cast<char**>(list->data)[1];
    PooledRecLstRemove(list, 0);
    EXPECT_RAISES(GeneralError::LimitExceeded, while (true) PooledRecLstAddNew(list, nullptr));
    // At four bytes a pointer, 64 KB allows 16384 entries; counting eight bytes would stop the
    // list near 8192.
    EXPECT_GT(list->count, 16'300);
    EXPECT_EQ(static_cast<char**>(list->data)[0], other);
    EXPECT_STREQ(other, "other");
    PooledRecLstDispose(list);
}

TEST_F(Lists, PointersAreInsertedUnderPressureAndSorted) {
    const KSList list = KSListNew(0);
    std::mt19937 random(1);
    for (int i = 0; i < 200; ++i) {
        const FailingAllocations failing(0, i > 1);
        // The positions lie far outside the list, yet all insertions must take effect. Values run
        // from 1 to 50, so there are many duplicates and no null, which keeps the null answers
        // below unambiguous.
        KSListInsert(list, i % 2 ? -5 : INT32_MAX, reinterpret_cast<void*>(random() % 50 + 1));
    }
    KSListSort(
        list, [](void*, void*, void*) -> int16_t { return -1; }, nullptr);  // no order at all must do no harm
    KSListSort(
        list, [](void* a, void* b, void*) -> int16_t { return intptr_t(a) - intptr_t(b); }, nullptr);
    for (int i = 1; i < 200; ++i) EXPECT_LE(KSListGetNth(list, i - 1), KSListGetNth(list, i));

    // Index 200 is one past the end and changes nothing, so the count falls by one in all.
    KSListRemove(list, 200);
    KSListRemove(list, 0);
    EXPECT_EQ(KSListCount(list), 199);
    EXPECT_EQ(KSListGetNth(list, 199), nullptr);
    EXPECT_EQ(KSListIndexOf(list, nullptr), -1);
    KSListDestroy(list);
}

TEST_F(Lists, ARingIsWalkedNewestFirstWhileItsRecordsGo) {
    const auto newLink = [] { return static_cast<Link*>(KSmalloc(sizeof(Link))); };
    Link *head = newLink(), *oldest = newLink();
    InitLink(head);
    for (Link* record : {oldest, newLink(), newLink()}) InsertLink(head, record);
    // The callback frees the record it is given, so the walk must have fetched the next link
    // beforehand. Returning false at the oldest record stops the walk and leaves that record for
    // ListDestroy.
    const auto freeUntil = [](void* record, void* last) -> KSBool {
        if (record == last) return false;
        RemoveLink(static_cast<Link*>(record));
        KSfree(record);
        return true;
    };
    ListEnum(head, freeUntil, oldest);
    EXPECT_EQ(head->prev, oldest);
    ListDestroy(head);
}

}  // namespace
}  // namespace vern::test
