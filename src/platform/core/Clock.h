#pragma once
#include <cstdint>

namespace plat {

// The runtime's millisecond clock. The application owns one; tests inject a ManualClock.
class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since the clock started (the runtime's getTimer()).
    virtual double nowMs() const = 0;
    // Wall-clock milliseconds since the epoch (device time).
    virtual int64_t epochMs() const = 0;
};

// Real time from std::chrono.
class SystemClock : public Clock {
public:
    SystemClock();
    double nowMs() const override;
    int64_t epochMs() const override;

private:
    int64_t startNs_;
};

// A clock that only moves when told to: headless runs and tests.
class ManualClock : public Clock {
public:
    explicit ManualClock(double startMs = 0, int64_t epochStartMs = 1'700'000'000'000) : now_(startMs), epoch0_(epochStartMs) {}
    double nowMs() const override { return now_; }
    int64_t epochMs() const override { return epoch0_ + static_cast<int64_t>(now_); }
    void advance(double ms) { now_ += ms; }
    void set(double ms) { now_ = ms; }
    // Moves the device time without moving the millisecond timer (a clock change on the device).
    void shiftEpoch(int64_t ms) { epoch0_ += ms; }

private:
    double now_;
    int64_t epoch0_;
};

} // namespace plat
