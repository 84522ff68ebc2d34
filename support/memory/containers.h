// Standard containers on the engine's heap. Others are made the same way: std::list<T, Allocator<T>>.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/memory/owned.h"

namespace vern {

template <class T>
using Vector = std::vector<T, Allocator<T>>;

template <class T>
size_t heapBytes(const Vector<T>& vector) {
    return vector.capacity() * sizeof(T);
}

using String = std::basic_string<char, std::char_traits<char>, Allocator<char>>;

}  // namespace vern
