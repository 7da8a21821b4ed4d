#pragma once
#include <cstdint>
#include <functional>

namespace plat {
class Scheduler;
class UrlService;
} // namespace plat

// What a run takes from the screen that hosts it: the timers and loads it books, its random
// seed, and the loading overlay and frame rate it drives. Unset callbacks do nothing.
struct RunServices {
    plat::Scheduler* scheduler = nullptr;
    plat::UrlService* urls = nullptr;
    uint64_t seed = 1;
    std::function<void(double progress)> setLoadingProgress;
    std::function<void()> hideLoading;
    std::function<void(int fps)> setFrameRate;
};
