// Small owners for what has no owner of its own.
#pragma once

#include <type_traits>
#include <utility>

#include "support/error.h"

namespace vern {

// Gives a variable another value for the length of a scope.
template <class T>
class [[nodiscard]] ScopedValue {
public:
    ScopedValue(T& variable, std::type_identity_t<T> value)
        : variable_(variable), before_(std::exchange(variable, std::move(value))) {}
    ~ScopedValue() { variable_ = std::move(before_); }
    ScopedValue(const ScopedValue&) = delete;

private:
    T& variable_;
    T before_;
};

// Runs an action at the end of a scope, unless it was dismissed. What the action raises is dropped.
template <class Action>
class [[nodiscard]] ScopeExit {
public:
    explicit ScopeExit(Action action) : action_(std::move(action)) {}
    ~ScopeExit() {
        if (armed_) caught(action_);
    }
    ScopeExit(const ScopeExit&) = delete;

    void dismiss() { armed_ = false; }

private:
    Action action_;
    bool armed_ = true;
};

// Counts one level of a recursion that input can drive, and raises `error` beyond `limit` levels.
class [[nodiscard]] DepthGuard {
public:
    DepthGuard(int& depth, int limit, ErrorEnum auto error) : depth_(depth) {
        require(depth < limit, error);
        ++depth_;
    }
    ~DepthGuard() { --depth_; }
    DepthGuard(const DepthGuard&) = delete;

private:
    int& depth_;
};

}  // namespace vern
