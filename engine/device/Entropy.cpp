#include "engine/device/Entropy.h"

#include <unistd.h>

#include <exception>
#include <random>
#include <string>

#include "engine/log/PlatformLog.h"

namespace engine {

std::uint32_t EntropySeed() {
    try {
        std::random_device device;
        // Two draws folded together: one draw is already 32 bits of entropy on Linux, the second
        // covers implementations whose single draw is weaker.
        const std::uint32_t first = device();
        const std::uint32_t second = device();
        return first ^ (second * 0x9E3779B9u);
    } catch (const std::exception& e) {
        PlatformLog::Warning(std::string("The system's random device is not available (") + e.what() +
                             "); seeding from the process id");
        int local = 0;
        const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&local));
        std::uint64_t mix = (static_cast<std::uint64_t>(::getpid()) << 32) ^ address;
        mix ^= mix >> 33;
        mix *= 0xff51afd7ed558ccdull;
        mix ^= mix >> 33;
        return static_cast<std::uint32_t>(mix);
    }
}

}  // namespace engine
