/*
 * Checks the support layer end to end: starting after failures, atom numbering, change
 * notifications, and the number and C-string helpers. The first three tests run on the shared
 * fixture because they use library-wide state, while the string tests need none. The notification
 * listener reports back through one global string, which its test clears before broadcasting.
 */
#include "support/atoms/atoms.h"
#include "tests/common/limits.h"
#include "tests/common/support_fixture.h"

namespace vern::test {
namespace {

using Support = SupportFixture;

TEST_F(Support, StartsAfreshAfterAShutdownOrAFailedStart) {
    KSAtomFromString("Forgotten");
    KSSetConfiguration("CanEdit"_atom, 1);
    // Round n lets n allocations succeed before startup fails, so startup is cut off at a later
    // allocation each time. The loop ends at the first start that raises nothing.
    for (uint64_t successes = 0;; ++successes) {
        KSShutdown();
        const FailingAllocations failing(successes);
        if (raisedBy(KSInitialize) == 0) break;
    }
    EXPECT_FALSE(KSAtomExistsForString("Forgotten", nullptr));
    EXPECT_EQ(KSGetConfiguration(317), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(KSGetConfiguration(318)), "Ondrel");
    EXPECT_EQ(KSGetConfiguration(319), -1);
}

TEST_F(Support, AtomsKeepTheirNumbersAndTextsUpToTheLimit) {
    for (const auto& [text, atom] : {std::pair{"", 0}, {"Root", 5}, {"tilda", 357}, {"AboutExtensions", 520}})
        EXPECT_EQ(KSAtomFromString(text), atom);
    EXPECT_STREQ(KSAtomGetString(521), "");

    const std::string longName(3000, 'x');
    const char* text = KSAtomGetString(KSAtomFromString(longName.c_str()));
    int count = 0;
    EXPECT_RAISES(GeneralError::NoMemory, for (;; ++count) KSAtomFromString(std::to_string(count).c_str()));
    // The long name took 521, so "0" gets 522 and the last number handed out is 65,534. That makes
    // 65,013 new atoms before the table is full.
    EXPECT_EQ(count, 65'535 - 522);
    // A text that is already known is still found in a full table: 522 + 1000 = 1522.
    EXPECT_EQ(KSAtomFromString("1000"), 1522);
    EXPECT_EQ(text, longName);
}

std::string heard;

void listen(PDAnnot annot, KSAtom key, KSErrorCode error, void* name) {
    heard += *static_cast<char*>(name);
    EXPECT_EQ(annot.body + key + error, 123U);
    // All three subscriptions share one procedure, so the data pointer tells which one leaves. The
    // newest goes during its own first call, and the broadcast must still reach the others.
    if (heard == "c") KVExtensionMgrUnregisterNotification(kPDAnnotDidChange, nullptr, KSProc(listen), name);
    KSRaise(codeOf(GeneralError::BadArgument));
}

TEST_F(Support, SubscribersHearNewestFirstAndMayRaiseOrLeave) {
    char names[] = "abc";
    for (int i = 0; i < 3; ++i) KVExtensionMgrRegisterNotification(41, nullptr, KSProc(listen), names + i);
    heard.clear();
    PDAnnotDidChangeBROADCAST({0, 100}, 20, 3);
    PDAnnotWillChangeBROADCAST({}, 0);
    PDAnnotDidChangeBROADCAST({0, 100}, 20, 3);
    // The first broadcast gives "cba" although each listener raises, the other event gives
    // nothing, and the last gives "ba" because 'c' has left.
    EXPECT_EQ(heard, "cbaba");
    EXPECT_RAISES(GeneralError::BadArgument, KVExtensionMgrRegisterNotification(51, nullptr, KSProc(listen), nullptr));
}

TEST(Strings, NumbersClampAndSearchesStayInBounds) {
    EXPECT_EQ(CStringToInt32(" -2147483647"), -2147483647);
    EXPECT_EQ(CStringToInt32("-99999999999999999999999"), INT32_MIN);
    // The unsigned parser also stops at the signed maximum.
    EXPECT_EQ(CStringToUns32("4000000000"), uint32_t(INT32_MAX));
    EXPECT_EQ(CStringToInt16("-40000"), -32768);
    EXPECT_EQ(CStringToUns16("70000"), 65535);

    char text[12];
    Int32ToCString(INT32_MIN, text);
    EXPECT_STREQ(text, "-2147483648");
    KSuppercase(KSstrcpy(text, "a\xE9\xF7\x9C"));
    EXPECT_STREQ(text, "A\xC9\xF7\x8C");
    // Bytes compare as unsigned, so 0xE9 sorts after 'z'.
    EXPECT_EQ(KSstrcmp("\xE9", "z"), 1);
    EXPECT_EQ(KSstrcasecmp("Font", "FONT"), 0);

    const char* bytes = "xaabab";
    EXPECT_EQ(KSmemsubmem(bytes, 6, "ab", 2), bytes + 2);
    EXPECT_EQ(KSmemrsubmem(bytes, 6, "ab", 2), bytes + 4);
    // The first three bytes are "xaa"; a match that would run past the given length does not
    // count.
    EXPECT_EQ(KSmemsubmem(bytes, 3, "ab", 2), nullptr);
    EXPECT_EQ(KSmemcmp("a", "b", -1), 0);
}

TEST(Strings, NullReadsAsNothingAndIsNeverWritten) {
    char text[8] = "abc";
    EXPECT_EQ(KSstrcpy(nullptr, "x"), nullptr);
    EXPECT_STREQ(KSstrcat(text, nullptr), "abc");
    EXPECT_EQ(KSstrcmp(nullptr, ""), 0);
    EXPECT_EQ(KSstrncasecmp("a", nullptr, 4), 'A');
    EXPECT_EQ(KSstrlen(nullptr), 0u);
    EXPECT_EQ(KSstrstr(text, nullptr), text);
    EXPECT_EQ(KSstrchr(nullptr, 0), nullptr);
    EXPECT_EQ(KSsprintf(nullptr, "%d", 1), 0);
    EXPECT_EQ(KSmemcmp(nullptr, text, 3), 0);
    EXPECT_EQ(KSmemsubmem(nullptr, 3, "a", 1), nullptr);
    EXPECT_EQ(CStringToInt32(nullptr), 0);

    int32_t value = 5;
    EXPECT_EQ(KSScanInt32(nullptr, &value), nullptr);
    // Scanning null still stores a zero, so the old 5 does not linger.
    EXPECT_EQ(value, 0);
    EXPECT_EQ(KSScanInt32(" 12x", nullptr)[0], 'x');
}

}  // namespace
}  // namespace vern::test
