#pragma once
// A 64-bit seed for the game's random generator from the operating system's entropy source, so
// that each process draws differently (match ids, picked texts and music) and installs do not
// share sequences. Tests never call it: they seed
// their generators by hand.
//
// - Reads the system's random device; if it cannot be opened, the failure is logged and the seed
//   falls back to this process's id mixed with the address of a stack variable, which still differs
//   between processes.

#include <cstdint>

namespace engine {

std::uint64_t EntropySeed();

}  // namespace engine
