/*
 * Carries errors between C++ exceptions and the exported stack of frames. Under an `entry`,
 * KSRaise throws; elsewhere deliver calls the innermost frame's restore procedure, or the top
 * handler when there is no frame. HostFrame pushes the frame to which a raise in host code jumps
 * back, and callHost then throws the code kept in gExceptionErrorCode.
 */
#include "support/error.h"

#include <cstdlib>
#include <new>
#include <stdexcept>

#include "support/memory/containers.h"

KSExceptionFrame gKSExceptionStack[kKSMaxExceptionFrames];
// Points just past the innermost frame, so the stack is empty when this equals gKSExceptionStack.
KSExceptionFrame* gExceptionStackTop = gKSExceptionStack;
KSErrorCode gExceptionErrorCode = 0;

namespace vern {
namespace {

// The host may set these before start-up, and they outlive shutdown.
KSTopHandler topHandler = nullptr;
KSErrorStringProc errorStringProc = nullptr;
Vector<Block<char>> registeredTexts;

bool stackIsEmpty() { return gExceptionStackTop == gKSExceptionStack; }
bool stackIsFull() { return gExceptionStackTop == gKSExceptionStack + kKSMaxExceptionFrames; }

}  // namespace

void raise(KSErrorCode code) {
    // Kept as well as thrown, because KSGetExceptionErrorCode answers from here.
    gExceptionErrorCode = code;
    throw Error{code};
}

// The top is saved before the push, so the destructor removes this frame along with whatever is
// still above it.
detail::HostFrame::HostFrame(std::jmp_buf& buffer) : top_(gExceptionStackTop) {
    require(!stackIsFull(), GeneralError::ExceptionStackFull);
    *gExceptionStackTop++ = {buffer, RestoreFrame};
}

KSErrorCode detail::currentCode() {
    try {
        // Throws the current exception again to sort it by type, so this may be called only while
        // one is being handled. A type not listed below passes on to the caller.
        throw;
    } catch (const Error& error) {
        return error.code;
    } catch (const std::bad_alloc&) {
        return codeOf(GeneralError::Exhausted);
    } catch (const std::length_error&) {
        return codeOf(GeneralError::Exhausted);
    }
}

void detail::deliver(KSErrorCode code) {
    gExceptionErrorCode = code;
    if (!stackIsEmpty()) {
        // The frame stays on the stack while restore runs. A HostFrame's is taken off by its
        // destructor, once callHost throws.
        const KSExceptionFrame& frame = gExceptionStackTop[-1];
        frame.restore(frame.jumpBuffer);
    } else if (topHandler) {
        topHandler(code);
    }
    // Reached when there is neither frame nor handler, or when the one called returns: the raising
    // code must not be resumed.
    std::abort();
}

}  // namespace vern

using namespace vern;

void KSRaise(KSErrorCode code) {
    if (detail::inside) vern::raise(code);
    detail::deliver(code);
}

void KSPushExceptionFrame(void* jumpBuffer, KSRestoreProc restore) {
    // The frame would be called only at the next raise, which would then have nowhere to go.
    if (!restore) KSRaise(codeOf(GeneralError::BadArgument));
    if (stackIsFull()) KSRaise(codeOf(GeneralError::ExceptionStackFull));
    *gExceptionStackTop++ = {jumpBuffer, restore};
}

void KSPopExceptionFrame() {
    if (!stackIsEmpty()) --gExceptionStackTop;
}

KSErrorCode KSGetExceptionErrorCode() { return gExceptionErrorCode; }

void RestoreFrame(void* jumpBuffer) {
    if (!jumpBuffer) {
        // There is no block to resume. Were this frame left innermost, raising would come straight back here.
        if (!stackIsEmpty() && gExceptionStackTop[-1].restore == RestoreFrame && !gExceptionStackTop[-1].jumpBuffer) {
            --gExceptionStackTop;
        }
        KSRaise(codeOf(GeneralError::BadArgument));
    }
    // The 1 is what setjmp answers the second time, which callHost tells from the 0 of the first.
    std::longjmp(*static_cast<std::jmp_buf*>(jumpBuffer), 1);
}

KSTopHandler KSSetTopHandler(KSTopHandler handler) { return std::exchange(topHandler, handler); }

KSErrorCode KSRegisterErrorString(int16_t severity, const char* text) {
    return entry([&] {
        requireArgument(text != nullptr);
        registeredTexts.push_back(Block<char>(KSSureAllocstrcpy(text)));
        // The number is the text's index, so texts must stay in the order of registration. The
        // third text with severity 4 gets 0x400C0002.
        return makeErrorCode(severity, ErrorSystem::Registered, registeredTexts.size() - 1);
    });
}

const char* KSGetRegisteredErrorString(KSErrorCode code) {
    const size_t index = KSErrorNumber(code);
    return index < registeredTexts.size() ? registeredTexts[index].get() : nullptr;
}

void KSRegisterErrorStringProc(KSErrorStringProc proc) { errorStringProc = proc; }

const char* KSGetErrorString(KSErrorCode code, char* buffer, int32_t bufferSize) {
    if (errorStringProc) return entry([&] { return callHost(errorStringProc, code, buffer, bufferSize); });
    if (buffer && bufferSize > 0) buffer[0] = '\0';
    return nullptr;
}
