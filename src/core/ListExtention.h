#pragma once
#include <optional>
#include <random>
#include <vector>

#include "core/Entry.h"

class ListExtention {
  public:
    // An element chosen uniformly at random with the game's generator; none (and a debug line) for
    // an empty list.
    template <class T>
    static std::optional<T> GetRandom(const std::vector<T>& list) {
        return GetRandom(list, Entry::Random());
    }

    template <class T, class Generator>
    static std::optional<T> GetRandom(const std::vector<T>& list, Generator& generator) {
        if (list.empty()) {
            LogEmpty();
            return std::nullopt;
        }
        std::uniform_int_distribution<std::size_t> pick(0, list.size() - 1);
        return list[pick(generator)];
    }

  private:
    static void LogEmpty();
};
