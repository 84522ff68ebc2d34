/*
 * Checks function tables at two levels: the replacement of entries within one table, and the
 * choice between servers that offer tables under the same name.
 */
#include <vern/extensions.h>

#include "extensions/errors.h"
#include "tests/common/limits.h"
#include "tests/common/support_fixture.h"

namespace vern::test {
namespace {

using Tables = SupportFixture;

TEST_F(Tables, ReplacementsChainUntilOneIsFinal) {
    // These serve as three distinct addresses and are never called through the table, so their
    // real signatures do not matter.
    const KSCallback p = os_beep, q = KSShutdown, r = KSInitialize;
    const HFT table = HFTNew(nullptr, 3);
    EXPECT_RAISES(ExtensionError::Unimplemented, table[3]());

    HFTReplaceEntry(table, 3, p, kHFTEntryReplaceable);
    HFTReplaceEntry(table, 3, q, kHFTEntryReplaceable);
    HFTReplaceEntry(table, 3, r, kHFTEntryFinal);
    // Each answer is the entry that the given one displaced, so the chain runs back from r to q
    // and from q to p.
    EXPECT_EQ(HFTGetReplacedEntry(table, 3, r), q);
    EXPECT_EQ(HFTGetReplacedEntry(table, 3, q), p);
    EXPECT_EQ(HFTGetReplacedEntry(table, 3, CallObsoleteProc), nullptr);
    // The table has selectors 1 to 3. Therefore 0 and 4 lie outside it, while 3 is refused because
    // its last replacement was final.
    for (const int selector : {0, 3, 4})
        EXPECT_RAISES(ExtensionError::NotReplaceable, HFTReplaceEntry(table, selector, p, kHFTEntryReplaceable));
    HFTDestroy(table);
}

TEST_F(Tables, TheNewestServerHidesOlderOnesUntilItIsWithdrawn) {
    const KSAtom name = KSAtomFromString("Core");
    const HFT core = KSGetHFTByNameAndVersion(name, kCoreHFTVersion);
    EXPECT_EQ(core[5], KSCallback(KSAtomFromString));
    EXPECT_FALSE(HFTEntryIsReplaceable(core, 5));
    EXPECT_EQ(KSGetHFTByNameAndVersion(name, kCoreHFTVersion + 1), nullptr);

    int destroyed = 0;
    const auto destroy = [](HFTServer, void* count) { ++*static_cast<int*>(count); };
    const HFTServer rival = HFTServerNew("Core", nullptr, destroy, &destroyed);
    // The rival has no table to give, and the lookup does not fall back to the built-in server,
    // though that one would serve version 1.
    EXPECT_EQ(KSGetHFTByNameAndVersion(name, 1), nullptr);
    HFTServerDestroy(rival);
    EXPECT_EQ(KSGetHFTByNameAndVersion(name, 1), core);
    {
        const FailingAllocations failing(0);
        EXPECT_RAISES(GeneralError::Exhausted, HFTServerNew("Mine", nullptr, destroy, &destroyed));
    }
    HFTServerNew("Mine", nullptr, destroy, &destroyed);
    HFTServerShutdown();
    // With no call from shutdown, the two come from destroying the rival and from the creation
    // that ran out of memory: a server that cannot be made still has its destroy function called.
    EXPECT_EQ(destroyed, 2) << "shutdown must not call into a plug-in";
}

}  // namespace
}  // namespace vern::test
