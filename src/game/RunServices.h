#pragma once
#include <cstdint>
#include <functional>

namespace plat {
class Scheduler;
class StageFrame;
class UrlService;
} // namespace plat

// What a run takes from the screen that hosts it: the timers and loads it books, its random
// seed, the stage frame its 3D view draws into (none: the run is not drawn), and the loading
// overlay and frame rate it drives. Unset callbacks do nothing.
struct RunServices {
    plat::Scheduler* scheduler = nullptr;
    plat::UrlService* urls = nullptr;
    uint64_t seed = 1;
    plat::StageFrame* stage = nullptr;
    std::function<void(double progress)> setLoadingProgress;
    std::function<void()> hideLoading;
    std::function<void(int fps)> setFrameRate;
};
