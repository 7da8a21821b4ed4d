// What a real window adds to a run frame: the processor time of all threads per frame of D05 at
// 800x480, driven by the course's stored run at the loop's own pace, in a real window on the
// display against the headless offscreen driver. The video driver is chosen once per process,
// so each round runs the two as child processes of this one, in turn; the medians are reported.
// Sound goes to the dummy driver in both, so that only the window differs.
//
//   xvfb-run -a -s "-screen 0 1024x768x24" build/bench/window_frame_bench [rounds, default 5] [frames, default 300]
#include <GLES3/gl3.h>
#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "RunSession.h"

namespace {

using runbench::Clock;

struct Figure {
    double cpuMs = 0;  // processor of all threads per frame
    double workMs = 0; // wall time of a frame's work (update, drawing, present)
    char driver[32] = {};
};

// One measure in this process: warm-up frames, then `frames` frames at the loop's pace.
int measureHere(bool headless, int frames) {
    runbench::Session s;
    s.headless = headless;
    std::string error;
    if (!s.launch(800, 480, &error) || !s.startRun("D05", &error)) {
        std::fprintf(stderr, "window_frame_bench: %s\n", error.c_str());
        return 1;
    }
    const auto interval = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(1000.0 / s.app->frameRate()));
    auto frame = [&](Figure* f) {
        s.feed();
        const auto t0 = Clock::now();
        s.app->step();
        glFinish();
        if (f) f->workMs += runbench::ms(t0, Clock::now());
        std::this_thread::sleep_until(t0 + interval);
    };
    for (int i = 0; i < 48; ++i) frame(nullptr);
    Figure f;
    const double cpu0 = runbench::processCpuMs();
    for (int i = 0; i < frames; ++i) {
        if (!s.game() || s.game()->isLevelComplete()) {
            std::fprintf(stderr, "window_frame_bench: the stored run ended before the measurement did\n");
            return 1;
        }
        frame(&f);
    }
    f.cpuMs = (runbench::processCpuMs() - cpu0) / frames;
    f.workMs /= frames;
    const char* driver = SDL_GetCurrentVideoDriver();
    std::printf("%.3f %.3f %s\n", f.cpuMs, f.workMs, driver ? driver : "none");
    return 0;
}

// This program once more, in a child process, for one measure.
bool measureChild(bool headless, int frames, Figure* f) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        const std::string n = std::to_string(frames);
        execl("/proc/self/exe", "window_frame_bench", "--one", headless ? "headless" : "window", n.c_str(), nullptr);
        _exit(127);
    }
    close(fds[1]);
    std::string out;
    char buf[256];
    for (ssize_t got; (got = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(got));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
    return std::sscanf(out.c_str(), "%lf %lf %31s", &f->cpuMs, &f->workMs, f->driver) == 3;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (argc > 3 && std::string(argv[1]) == "--one") return measureHere(std::string(argv[2]) == "headless", std::atoi(argv[3]));
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 300;
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "window_frame_bench: no display (run it under xvfb-run)\n");
        return 1;
    }
    std::printf("window_frame_bench: D05 at 800x480, %d frames per measure, %d rounds\n", frames, rounds);
    std::vector<double> cpu[2], work[2];
    for (int r = 0; r < rounds; ++r) {
        for (int headless : {1, 0}) {
            Figure f;
            if (!measureChild(headless, frames, &f)) {
                std::fprintf(stderr, "window_frame_bench: the %s measure failed\n", headless ? "headless" : "window");
                return 1;
            }
            cpu[headless].push_back(f.cpuMs);
            work[headless].push_back(f.workMs);
            std::printf("round %d %-9s %6.2f ms of processor per frame, %6.2f ms of work (video driver %s)\n", r + 1,
                        headless ? "headless" : "window", f.cpuMs, f.workMs, f.driver);
            std::fflush(stdout);
        }
    }
    const double h = median(cpu[1]), w = median(cpu[0]);
    std::printf("median headless %6.2f ms of processor per frame (%5.2f ms of work)\n", h, median(work[1]));
    std::printf("median window   %6.2f ms of processor per frame (%5.2f ms of work)\n", w, median(work[0]));
    std::printf("the window adds %6.2f ms of processor per frame\n", w - h);
    return 0;
}
