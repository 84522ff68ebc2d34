/*
 * Cuts storage off the front of the current chunk's free span, starts a new chunk when that span
 * is too short, and frees the chunks together with the arena.
 */
#pragma once

#include <memory>
#include <span>

#include "support/arithmetic.h"
#include "support/memory/containers.h"

namespace vern::text {

// Storage for many small things that never move, and all go at once.
class Arena {
public:
    template <class T>
    std::span<std::remove_const_t<T>> copy(std::span<T> values) {
        if (values.empty()) return {};
        auto* copies = take<std::remove_const_t<T>>(values.size());
        std::uninitialized_copy(values.begin(), values.end(), copies);
        return {copies, values.size()};
    }

    template <class T>
    T* add(const T& value) {
        return std::construct_at(take<T>(1), value);
    }

private:
    static constexpr size_t kChunkSize = 16 * 1024;

    template <class T>
    T* take(size_t count) {
        // No destructor is run on the values, and storage is cut in pointer-sized steps, so both
        // limits are needed.
        static_assert(std::is_trivially_destructible_v<T> && alignof(T) <= alignof(void*));
        // NOLINTNEXTLINE(bugprone-sizeof-expression): T may be a pointer
        const size_t size = roundUp(count * sizeof(T), alignof(void*));
        // The rest of the old chunk stays unused: with 8 bytes free, a request for 16 starts a new
        // chunk. One for 20,000 gets a chunk of just that size.
        if (size > free_.size()) [[unlikely]] {
            const size_t chunkSize = size > kChunkSize ? size : kChunkSize;
            free_ = {chunks_.emplace_back(makeUninitialized<std::byte>(chunkSize)).get(), chunkSize};
        }
        return reinterpret_cast<T*>(std::exchange(free_, free_.subspan(size)).data());
    }

    Vector<Block<std::byte[]>> chunks_;
    std::span<std::byte> free_;
};

}  // namespace vern::text
