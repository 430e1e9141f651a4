#pragma once
// Where time comes from. Nothing in the engine or the game reads the system clock directly: the
// frame loop's clock samples one TimeSource once per frame. Tests use ManualTimeSource and step it
// by hand, so any wait or timer edge is exact and a long stall costs no real time.

#include <atomic>

namespace engine {

class TimeSource {
  public:
    virtual ~TimeSource() = default;
    // Seconds on a monotonic clock (only differences matter).
    virtual double Monotonic() const = 0;
    // Seconds since 1970-01-01 00:00:00 UTC.
    virtual double Unix() const = 0;
    // Lets real time pass (used to pace frames); a manual source advances itself instead.
    virtual void Sleep(double seconds) = 0;
};

class SystemTimeSource final : public TimeSource {
  public:
    double Monotonic() const override;
    double Unix() const override;
    void Sleep(double seconds) override;
};

// A clock that only moves when told to. Thread-safe reads, so a server thread in a test may share it.
class ManualTimeSource final : public TimeSource {
  public:
    explicit ManualTimeSource(double unixStart = 1'767'225'600.0 /* 2026-01-01 UTC */) : _unix(unixStart) {}

    double Monotonic() const override { return _monotonic.load(); }
    double Unix() const override { return _unix.load(); }
    void Sleep(double seconds) override { Advance(seconds); }

    // Moves both clocks forward.
    void Advance(double seconds);
    // Sets the wall clock alone (the monotonic clock is unaffected).
    void SetUnix(double unixSeconds) { _unix.store(unixSeconds); }

  private:
    std::atomic<double> _monotonic{0.0};
    std::atomic<double> _unix;
};

}  // namespace engine
