// What the font engine's functions answer, and how a failure deep inside it reaches them.
#pragma once

#include <cstdint>

#include "support/error.h"

namespace vern::fontengine {

// The engine never raises through its entry points: it answers one of these.
enum class Result : int32_t {
    Ok = 0,
    Failed = -1,  // a bad argument, a malformed font or charstring
    BadPathRecord = -2,
    MatrixRefused = -3,
    NoMemory = -4,
    ScanBufferFull = -5,
    NoRoom = -6,
    NestedAccent = -8,
    TooLarge = -9,  // for bitmaps; the glyph can still be drawn from runs or from its outline
    MatrixTooLarge = -10,
    NoCharString = -11,
    TranslationTooLarge = -12,
    WrongState = -15,
};

// Thrown inside the engine and caught by `resultOf`; it never leaves the engine.
struct Failure {
    Result result;
};

[[noreturn, gnu::cold]] void fail(Result result);

// Runs `work`, which returns a Result, and answers whatever it throws as a Result too.
template <class Work>
Result resultOf(Work&& work) {
    try {
        return work();
    } catch (const Failure& failure) {
        return failure.result;
    } catch (const Error& error) {
        return error.isOutOfMemory() ? Result::NoMemory : Result::Failed;
    }
}

// Shows an impossible state in a message box and returns, so every caller needs its own way out.
// The message is shown only with an error id other than 0.
[[gnu::cold]] void CantHappen(uint32_t errorId = 0, const char* message = nullptr,
                              const char* source = __builtin_FILE(), int line = __builtin_LINE());

}  // namespace vern::fontengine
