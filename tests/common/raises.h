// Catching what the library raises, the way a C++ host does.
#pragma once

#include <gtest/gtest.h>

#include "support/error.h"

namespace vern::test {

// The code that `body` raises, or 0. It may call exports, or the library's inner functions.
template <class Body>
KSErrorCode raisedBy(Body&& body) {
    const KSThrowingFrame frame;
    try {
        body();
        return 0;
    } catch (const KSException& exception) {
        return exception.code;
    } catch (const Error& error) {
        return error.code;
    }
}

}  // namespace vern::test

// EXPECT_RAISES(GeneralError::BadArgument, statement)
#define EXPECT_RAISES(error, ...) \
    EXPECT_EQ(static_cast<KSErrorCode>(error), vern::test::raisedBy([&] { __VA_ARGS__; })) << #__VA_ARGS__
