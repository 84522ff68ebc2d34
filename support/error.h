// Errors inside the library are exceptions; outside it they travel through the exported stack of frames.
// `entry` and `callHost` are the two doors between those worlds.
#pragma once

#include <csetjmp>
#include <exception>
#include <type_traits>
#include <utility>

#include <vern/support/exceptions.h>

namespace vern {

#define VERN_ERROR(name, code, sentence) name = code,
enum class GeneralError : KSErrorCode {
#include <vern/errors/general.def>
};
#undef VERN_ERROR

enum class ErrorSystem : uint8_t {
    General = 0,
    Object = 1,
    Syntax = 2,
    Document = 3,
    Page = 4,
    Model = 5,
    Content = 7,
    FontServer = 8,
    Graphics = 9,
    File = 10,
    Extension = 11,
    Registered = 12,
    OperatingSystem = 13,
};

template <class E>
concept ErrorEnum = std::is_enum_v<E> && std::is_same_v<std::underlying_type_t<E>, KSErrorCode>;

constexpr KSErrorCode codeOf(ErrorEnum auto error) { return static_cast<KSErrorCode>(error); }

constexpr KSErrorCode makeErrorCode(unsigned severity, ErrorSystem system, unsigned number) {
    return (severity & 0xF) << 28 | KSErrorCode(system) << 16 | (number & 0xFFFF);
}

// What the library throws, failed allocations included.
struct Error {
    KSErrorCode code;

    ErrorSystem system() const { return ErrorSystem(KSErrorSystem(code)); }
    bool is(ErrorEnum auto... errors) const { return ((code == codeOf(errors)) || ...); }
    bool isOutOfMemory() const { return is(GeneralError::Exhausted, GeneralError::NoMemory); }
};

[[noreturn, gnu::cold]] void raise(KSErrorCode code);
[[noreturn, gnu::cold]] inline void raise(ErrorEnum auto error) { raise(codeOf(error)); }

// Raises `error` unless the condition holds.
inline void require(bool condition, ErrorEnum auto error) {
    if (!condition) [[unlikely]]
        raise(error);
}
inline void requireArgument(bool condition) { require(condition, GeneralError::BadArgument); }

// What a pointer from outside points at. A null one, where no meaning is given to null, is a bad argument.
template <class T>
T& required(T* pointer) {
    requireArgument(pointer != nullptr);
    return *pointer;
}

// For procedures that answer a code, 0 being success.
inline void raiseIfError(KSErrorCode code) {
    if (code != 0) [[unlikely]]
        raise(code);
}

// Runs `body` and answers the code that it raised, or 0. For destructors, and for whatever must not raise.
template <class Body>
KSErrorCode caught(Body&& body);

namespace detail {

// Whether there is an `entry` between us and the nearest host code, so that a throw will be caught.
inline bool inside = false;

class Flow {
public:
    explicit Flow(bool now) : before_(std::exchange(inside, now)) {}
    ~Flow() { inside = before_; }
    Flow(const Flow&) = delete;

private:
    bool before_;
};

// The frame under which host code runs. Frames that the host forgets to pop go with it.
class HostFrame {
public:
    explicit HostFrame(std::jmp_buf& buffer);
    ~HostFrame() { gExceptionStackTop = top_; }
    HostFrame(const HostFrame&) = delete;

private:
    KSExceptionFrame* top_;
    Flow outside_{false};
};

// In a catch block: the code for the exception being handled. One that is not ours is thrown on.
KSErrorCode currentCode();

[[noreturn]] void deliver(KSErrorCode code);

}  // namespace detail

// The body of an export that can raise or that catches, and of our own procedures that `callHost` may reach.
template <class Body>
std::invoke_result_t<Body> entry(Body&& body) {
    const bool wasInside = detail::inside;
    KSErrorCode code;
    try {
        detail::Flow flow(true);
        return body();
    } catch (...) {
        if (wasInside) throw;
        code = detail::currentCode();
    }
    detail::deliver(code);  // Only now: a jump out of a catch block would leak the exception.
}

// Runs `body`, raising 0x40000002 in place of the allocators' bare 2. For functions documented to do so.
template <class Body>
std::invoke_result_t<Body> raisingNoMemory(Body&& body) {
    try {
        return body();
    } catch (const Error& error) {
        if (error.is(GeneralError::Exhausted)) raise(GeneralError::NoMemory);
        throw;
    }
}

// Calls a procedure that a host or a plug-in may have supplied. What it raises is thrown here.
template <class Result, class... Parameters, class... Arguments>
[[gnu::noinline]] Result callHost(Result (*proc)(Parameters...), Arguments&&... arguments) {
    std::jmp_buf buffer;
    const detail::HostFrame frame(buffer);
    if (setjmp(buffer) != 0) raise(gExceptionErrorCode);
    return proc(std::forward<Arguments>(arguments)...);
}

template <class Body>
KSErrorCode caught(Body&& body) {
    try {
        detail::Flow flow(true);
        body();
        return 0;
    } catch (...) {
        return detail::currentCode();
    }
}

}  // namespace vern
