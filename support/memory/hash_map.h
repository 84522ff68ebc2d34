#pragma once

#include <unordered_map>
#include <unordered_set>

#include "support/memory/containers.h"

namespace vern {

template <class Key>
struct Hash : std::hash<Key> {};

// A map keyed by String can be searched with a string_view, without a copy.
template <>
struct Hash<String> : std::hash<std::string_view> {
    using is_transparent = void;
};

template <class Key, class Value, class Hasher = Hash<Key>>
using HashMap = std::unordered_map<Key, Value, Hasher, std::equal_to<>, Allocator<std::pair<const Key, Value>>>;

template <class Key, class Hasher = Hash<Key>>
using HashSet = std::unordered_set<Key, Hasher, std::equal_to<>, Allocator<Key>>;

}  // namespace vern
