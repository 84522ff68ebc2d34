#pragma once

#include <type_traits>
#include <utility>

namespace vern {

// A callable passed down a call, without a template or an allocation. It does not own what it refers to.
template <class Signature>
class FunctionRef;

template <class Result, class... Parameters>
class FunctionRef<Result(Parameters...)> {
public:
    template <class Callable>
    requires(!std::is_same_v<std::remove_cvref_t<Callable>, FunctionRef> &&
             std::is_invocable_r_v<Result, Callable&, Parameters...>)
        FunctionRef(Callable&& callable)  // NOLINT(bugprone-forwarding-reference-overload)
        : callable_(const_cast<void*>(static_cast<const void*>(&callable))),
          call_(&call<std::remove_reference_t<Callable>>) {}

    Result operator()(Parameters... arguments) const {
        return call_(callable_, std::forward<Parameters>(arguments)...);
    }

private:
    template <class Callable>
    static Result call(void* callable, Parameters... arguments) {
        return (*static_cast<Callable*>(callable))(std::forward<Parameters>(arguments)...);
    }

    void* callable_;
    Result (*call_)(void*, Parameters...);
};

}  // namespace vern
