#pragma once
// The toolchain's random generator: SplitMix64, with its own distributions so that the output
// depends only on the seed (not on the standard library's distribution code).

#include <cstdint>
#include <string_view>
#include <vector>

namespace content {

class Rng {
  public:
    explicit Rng(std::uint64_t seed) : _state(seed) {}
    // A generator for one sub-stream (e.g. one picture) of a seed.
    static Rng Derive(std::uint64_t seed, std::string_view stream, std::uint64_t index = 0) {
        std::uint64_t h = 1469598103934665603ull ^ seed;
        for (char c : stream) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        h ^= index * 0x9E3779B97F4A7C15ull;
        Rng r(h);
        r.Next();
        return r;
    }

    std::uint64_t Next() {
        std::uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // [0, 1)
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Uniform(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    // [lo, hi], inclusive
    int Int(int lo, int hi) {
        return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1));
    }
    bool Chance(double p) { return Unit() < p; }
    template <class T>
    const T& Pick(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(Int(0, static_cast<int>(items.size()) - 1))];
    }

  private:
    std::uint64_t _state;
};

}  // namespace content
