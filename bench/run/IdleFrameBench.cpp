// Frames that show nothing new, in the game's own paced frame loop: the processor time of all
// threads per second of a paused run (its pause popup up, the car standing) and of the result
// popup over a run that has stopped at its end, once the popup's animations are over. Each is
// measured with unchanged frames kept (as a real window does) and drawn afresh every frame (as
// before), in interleaved rounds. A real window by default: run it under a display
// (xvfb-run -a bench/idle_frame_bench); IDLE_BENCH_HEADLESS=1 uses the offscreen driver.
//
//   idle_frame_bench [seconds per measure, default 5] [rounds, default 3]
//   e.g. xvfb-run -a -s "-screen 0 1024x768x24" bench/idle_frame_bench
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "RunSession.h"
#include "game/level/objects/LevelObject.h"
#include "platform/hud/HudButton.h"
#include "ui/PausePanel.h"
#include "ui/hud/GameHud.h"
#include "platform/display/DisplayObjectContainer.h"

namespace {

using runbench::Clock;

// Frames at the loop's own rate for that long, sleeping between them as the frame loop does.
void paced(runbench::Session& s, double seconds) {
    const double interval = 1000.0 / s.app->frameRate();
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    auto next = Clock::now();
    while (Clock::now() < end) {
        s.app->step();
        next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(interval));
        const auto now = Clock::now();
        if (next > now) std::this_thread::sleep_until(next);
        else next = now; // a slow frame: start afresh
    }
}

struct Figure {
    double cpuMsPerSecond = 0;
    double framesPerSecond = 0;
    double drawnShare = 0;
};

Figure measure(runbench::Session& s, bool keep, double seconds) {
    s.frame->setKeepUnchangedFrames(keep);
    paced(s, 1); // the first frame after a switch is drawn in full; let it pass
    const double cpu0 = runbench::processCpuMs();
    const auto t0 = Clock::now();
    const long frames0 = s.app->frameCount(), drawn0 = s.frame->framesDrawn();
    paced(s, seconds);
    const double wall = runbench::ms(t0, Clock::now());
    Figure f;
    f.cpuMsPerSecond = (runbench::processCpuMs() - cpu0) / wall * 1000.0;
    const double frames = static_cast<double>(s.app->frameCount() - frames0);
    f.framesPerSecond = frames / wall * 1000.0;
    f.drawnShare = frames > 0 ? (s.frame->framesDrawn() - drawn0) / frames : 0;
    return f;
}

void report(const char* what, runbench::Session& s, double seconds, int rounds) {
    for (int r = 0; r < rounds; ++r) {
        for (bool keep : {false, true}) {
            const Figure f = measure(s, keep, seconds);
            std::printf("%-28s %-13s round %d: %6.1f ms of processor per second (%4.1f %% of a core), %4.1f frames/s, %3.0f %% drawn\n",
                        what, keep ? "kept" : "drawn afresh", r + 1, f.cpuMsPerSecond, f.cpuMsPerSecond / 10.0, f.framesPerSecond,
                        f.drawnShare * 100);
            std::fflush(stdout);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 5;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
    runbench::Session s;
    const char* headless = std::getenv("IDLE_BENCH_HEADLESS");
    s.headless = headless && *headless && std::string(headless) != "0";
    std::string error;
    if (!s.launch(800, 480, &error) || !s.startRun("D05", &error)) {
        std::fprintf(stderr, "idle_frame_bench: %s\n", error.c_str());
        return 1;
    }
    std::printf("idle_frame_bench: D05 at 800x480, %s, %.0f s per measure\n",
                s.headless ? "headless (offscreen driver)" : "a real window", seconds);
    auto* hud = dynamic_cast<GameHud*>(GameController::gameHud());
    if (!hud) return std::fprintf(stderr, "idle_frame_bench: no HUD\n"), 1;

    // A little way along the course, then the pause button, as the player taps it.
    Key::keyPressed(Key::UP);
    paced(s, 1.5);
    Key::keyReleased(Key::UP);
    paced(s, 1.5);
    const plat::Rect b = hud->pauseBtn()->getBounds(nullptr);
    const float x = static_cast<float>(b.x + b.width / 2), y = static_cast<float>(b.y + b.height / 2);
    s.app->pointerEvent.emit(plat::PointerEvent{plat::PointerEvent::Phase::Down, x, y, 1, true});
    s.app->pointerEvent.emit(plat::PointerEvent{plat::PointerEvent::Phase::Up, x, y, 1, true});
    paced(s, 3); // the popup slides in, the camera comes to rest
    if (!s.game()->paused()) return std::fprintf(stderr, "idle_frame_bench: the run did not pause\n"), 1;
    report("paused run, pause popup", s, seconds, rounds);

    // Back to the run, which comes to its end where the car stands: the result popup.
    UILayer* layer = TorvexBrovik::uiLayer();
    auto sheet = layer->popupScreen();
    auto pause = sheet && sheet->numChildren() ? std::dynamic_pointer_cast<PausePanel>(sheet->getChildAt(0)) : nullptr;
    if (!pause) return std::fprintf(stderr, "idle_frame_bench: no pause popup\n"), 1;
    const plat::Rect r = pause->resumeButton()->getBounds(nullptr);
    double rx = r.x + r.width / 2, ry = r.y + r.height / 2;
    s.frame->stageToWindow(rx, ry, &rx, &ry);
    s.app->pointerEvent.emit(plat::PointerEvent{plat::PointerEvent::Phase::Down, float(rx), float(ry), 1, true});
    s.app->pointerEvent.emit(plat::PointerEvent{plat::PointerEvent::Phase::Up, float(rx), float(ry), 1, true});
    paced(s, 1.5);
    if (s.game()->paused()) return std::fprintf(stderr, "idle_frame_bench: the run did not resume\n"), 1;
    s.game()->onLevelObjectEvent(nullptr, LevelObject::EVENT_REACHED_GOAL);
    // The completion, the popup sliding in, its gauge and medal, and the car rolling to a halt
    // (its physics step on after the goal); IDLE_BENCH_RESULT_WAIT sets the seconds.
    paced(s, std::getenv("IDLE_BENCH_RESULT_WAIT") ? std::atof(std::getenv("IDLE_BENCH_RESULT_WAIT")) : 25);
    if (!layer->popupScreen()) return std::fprintf(stderr, "idle_frame_bench: no result popup\n"), 1;
    report("result popup, stopped run", s, seconds, rounds);
    return 0;
}
