#pragma once
#include <stdexcept>
#include <string>

// Misuse of a service (used before it is ready, a missing local player, an invalid id): the one
// kind of failure that travels as an exception, with a fixed message.
class InvalidOperationException : public std::logic_error {
  public:
    explicit InvalidOperationException(const std::string& message) : std::logic_error(message) {}
};
