/*
 * nowMs counts from construction on the steady clock, so setting the device's time cannot move it;
 * epochMs reads the system clock, which follows such changes.
 */
#include "platform/core/Clock.h"

#include <chrono>

namespace plat {

namespace {
int64_t steadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

SystemClock::SystemClock() : startNs_(steadyNs()) {}

double SystemClock::nowMs() const { return static_cast<double>(steadyNs() - startNs_) / 1e6; }

int64_t SystemClock::epochMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

} // namespace plat
