/*
 * Tests how raised errors find their frames, what happens when there is none, and how error texts
 * are registered. Part of the raising is done by C functions, declared here by hand, so the
 * declarations must match the definitions. The tests that use those functions end by finding the
 * stack top at its base, which shows that no frame was left behind.
 */
#include <vern/extensions.h>

#include "tests/common/support_fixture.h"

extern "C" void raiseThroughCallbacks(KSErrorCode* inner, KSErrorCode* outer);
extern "C" int pushUntilFull(int depth, KSErrorCode* code);
extern "C" KSErrorCode raiseUnderAFrameWithoutBuffer();

namespace vern::test {
namespace {

using Errors = SupportFixture;

TEST_F(Errors, ReachTheRightFrameOfACHostThroughNestedCallbacks) {
    KSErrorCode inner = 0, outer = 0;
    raiseThroughCallbacks(&inner, &outer);
    // The library's error at depth six reaches the frame set at depth three, whose own raise then
    // reaches the outermost one.
    EXPECT_EQ(inner, 0x40000004U);
    EXPECT_EQ(outer, 0x400C0007U);
    EXPECT_EQ(gExceptionStackTop, gKSExceptionStack);
}

TEST_F(Errors, TheFrameAfterTheLastIsRefused) {
    KSErrorCode code = 0;
    EXPECT_EQ(pushUntilFull(1, &code), 300);
    EXPECT_EQ(code, 6U);
    KSPopExceptionFrame();
    EXPECT_EQ(gExceptionStackTop, gKSExceptionStack);
}

TEST_F(Errors, AFrameWithoutBufferPassesTheBadArgumentErrorOutward) {
    EXPECT_EQ(raiseUnderAFrameWithoutBuffer(), 0x40000003U);
    EXPECT_EQ(gExceptionStackTop, gKSExceptionStack);
}

TEST(TopHandler, GetsWhatNoFrameCatches) {
    EXPECT_EQ(KSSetTopHandler([](KSErrorCode code) { throw KSException{code}; }), nullptr);
    EXPECT_THROW(HFTNew(nullptr, -1), KSException);
    EXPECT_NE(KSSetTopHandler(nullptr), nullptr);
    EXPECT_DEATH(KSRaise(1), "");
}

TEST(ErrorTexts, AreRegisteredAndComeFromTheHost) {
    const KSErrorCode first = KSRegisterErrorString(4, "first"), second = KSRegisterErrorString(2, "second");
    EXPECT_EQ(first >> 16, 0x400CU);
    // Numbers run on: the second is one above the first, with its own 2 in the top bits.
    EXPECT_EQ(second, 0x200C0001 + KSErrorNumber(first));
    EXPECT_EQ(KSGetRegisteredErrorString(second + 1), nullptr);

    char buffer[8] = "junk";
    // Without a host procedure there is no text, even for a registered code, and the buffer is
    // emptied.
    EXPECT_EQ(KSGetErrorString(second, buffer, sizeof buffer), nullptr);
    EXPECT_STREQ(buffer, "");
    KSRegisterErrorStringProc([](KSErrorCode code, char*, int32_t) { return KSGetRegisteredErrorString(code); });
    EXPECT_STREQ(KSGetErrorString(second, buffer, sizeof buffer), "second");
    KSRegisterErrorStringProc(nullptr);
}

}  // namespace
}  // namespace vern::test
