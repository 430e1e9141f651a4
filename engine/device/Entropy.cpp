/*
 * Builds a 64-bit seed from two draws of the system's random device, or from process-local values
 * when the device throws.
 */
#include "engine/device/Entropy.h"

#include <unistd.h>

#include <exception>
#include <random>
#include <string>

#include "engine/log/PlatformLog.h"

namespace engine {

std::uint64_t EntropySeed() {
    try {
        std::random_device device;
        // Two draws of 32 bits each (a draw is 32 bits of entropy on Linux).
        const std::uint64_t high = device();
        const std::uint64_t low = device();
        return (high << 32) | low;
    } catch (const std::exception& e) {
        PlatformLog::Warning(std::string("The system's random device is not available (") + e.what() +
                             "); seeding from the process id");
        int local = 0;
        const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&local));
        std::uint64_t mix = (static_cast<std::uint64_t>(::getpid()) << 32) ^ address;
        // Each of these three steps is reversible modulo 2^64 (the multiplier is odd), so
        // different starting values cannot end in the same seed.
        mix ^= mix >> 33;
        mix *= 0xff51afd7ed558ccdull;
        mix ^= mix >> 33;
        return mix;
    }
}

}  // namespace engine
