/*
 * Hands out the screens' time sources from one shared record: installed ones come first, then
 * those of the running application. The tweener is built on first use with the clock in force at
 * that moment, so install() and reset() drop it and the next call builds one on the new clock.
 */
#include "util/gui/ScreenTime.h"

#include <stdexcept>

#include "platform/core/Application.h"

namespace {
struct Shared {
    const plat::Clock* clock = nullptr;
    plat::Scheduler* scheduler = nullptr;
    std::unique_ptr<plat::Tweener> tweener;
};

Shared& shared() {
    static Shared s;
    return s;
}
} // namespace

const plat::Clock& ScreenTime::clock() {
    auto& s = shared();
    if (s.clock) return *s.clock;
    if (auto* app = plat::Application::current()) return app->clock();
    static plat::SystemClock system;
    return system;
}

plat::Scheduler& ScreenTime::scheduler() {
    auto& s = shared();
    if (s.scheduler) return *s.scheduler;
    if (auto* app = plat::Application::current()) return app->scheduler();
    // Unlike the clock, timers have no stand-alone fallback: callers need an installed scheduler
    // or a running application.
    throw std::logic_error("ScreenTime: no scheduler (no application is running)");
}

plat::Tweener& ScreenTime::tweener() {
    auto& s = shared();
    if (!s.tweener) s.tweener = std::make_unique<plat::Tweener>(clock());
    return *s.tweener;
}

void ScreenTime::update() {
    if (shared().tweener) shared().tweener->update();
}

void ScreenTime::install(const plat::Clock& clock, plat::Scheduler& scheduler) {
    auto& s = shared();
    s.clock = &clock;
    s.scheduler = &scheduler;
    s.tweener.reset();
}

void ScreenTime::reset() {
    auto& s = shared();
    s.tweener.reset();
    s.clock = nullptr;
    s.scheduler = nullptr;
}
