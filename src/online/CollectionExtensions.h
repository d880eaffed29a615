// Small helpers over maps and sequences.
#pragma once

#include <optional>
#include <vector>

#include "online/OnlineRandom.h"

struct DictionaryExtensions {
  // The entry for `key`, else `defaultValue`.
  template <class Map, class Key, class Value>
  static typename Map::mapped_type GetOrDefault(const Map& dic, const Key& key,
                                                Value&& defaultValue) {
    auto found = dic.find(key);
    if (found == dic.end())
      return typename Map::mapped_type(std::forward<Value>(defaultValue));
    return found->second;
  }
};

struct LinqExtensionMethod {
  // An element drawn uniformly (OnlineRandom), or nullopt for an empty sequence.
  template <class T>
  static std::optional<T> RandomOrDefault(const std::vector<T>& sequence) {
    if (sequence.empty())
      return std::nullopt;
    return sequence[static_cast<std::size_t>(
        OnlineRandom::Range(0, static_cast<int>(sequence.size())))];
  }
};
