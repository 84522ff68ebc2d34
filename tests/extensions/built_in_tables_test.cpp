/*
 * Walks the built-in function tables from selector 1 upwards, beside lists expanded from the .def
 * files. The atoms, versions and counts in kTables say what a lookup must answer, and the lists
 * say which function a slot must hold. A slot without a list entry must still be callable and
 * raise Unimplemented.
 */
#include <span>

#include <vern/vern.h>

#include "extensions/errors.h"
#include "tests/common/document_fixture.h"

namespace vern::test {
namespace {

struct Listed {
    int32_t selector;
    KSCallback function;
};

// The macro supplies the comma between entries itself. The cast gives functions of different
// signatures one type, so that they fit in a single array; the listed pointers are compared and
// never called.
#define VERN_ENTRY(selector, function) {selector, reinterpret_cast<KSCallback>(function)},
const Listed kCore[] = {
#include <vern/tables/core.def>
};
const Listed kKestSupport[] = {
#include <vern/tables/kest_support.def>
};
const Listed kOvo[] = {
#include <vern/tables/ovo.def>
};
const Listed kPDModel[] = {
#include <vern/tables/pd_model.def>
};
#undef VERN_ENTRY

// Plug-ins are compiled against these numbers, so they are written out here a second time.
struct Served {
    const char* name;
    KSAtom atom;
    uint32_t version;
    // The highest selector, while setSelectors counts those that have a function. PDModel has 265
    // and 197, so 68 of its slots must raise.
    int32_t selectors;
    size_t setSelectors;
    std::span<const Listed> listed;
};
const Served kTables[] = {
    {"Core", 296, kCoreHFTVersion, 12, 12, kCore},
    {"KestSupport", 297, kKestSupportHFTVersion, 50, 50, kKestSupport},
    {"Ovo", 298, kOvoHFTVersion, 37, 37, kOvo},
    {"PDModel", 299, kPDModelHFTVersion, 265, 197, kPDModel},
};

using BuiltInTables = DocumentFixture;

TEST_F(BuiltInTables, EverySelectorHoldsItsFunctionAndAnUnsetOneRaises) {
    for (const Served& served : kTables) {
        SCOPED_TRACE(served.name);
        EXPECT_EQ(KSAtomFromString(served.name), served.atom);
        const HFT table = KSGetHFTByNameAndVersion(served.atom, served.version);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(KSGetHFTByNameAndVersion(served.atom, 1), table) << "older versions get the same table";
        EXPECT_EQ(KSGetHFTByNameAndVersion(served.atom, served.version + 1), nullptr);
        EXPECT_EQ(served.listed.size(), served.setSelectors);

        // This iterator moves on only at a match, so an entry out of order stops it. With 1, 3, 2
        // it would stick at 2, which the loop has already passed, and never reach the end.
        auto listed = served.listed.begin();
        for (int32_t selector = 1; selector <= served.selectors; ++selector) {
            SCOPED_TRACE(selector);
            if (listed != served.listed.end() && listed->selector == selector) {
                EXPECT_EQ(table[selector], listed->function);
                EXPECT_FALSE(HFTEntryIsReplaceable(table, selector));
                ++listed;
            } else {
                EXPECT_TRUE(HFTEntryIsReplaceable(table, selector));
                EXPECT_RAISES(ExtensionError::Unimplemented, table[selector]());
            }
        }
        EXPECT_EQ(listed, served.listed.end()) << "the selectors must be listed in increasing order";
        EXPECT_FALSE(HFTSelectorIsValid(table, served.selectors + 1));
    }
}

}  // namespace
}  // namespace vern::test
