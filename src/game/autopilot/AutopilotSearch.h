#pragma once
#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/HeadlessRun.h"
#include "game/autopilot/Autopilot.h"
#include "game/autopilot/AutopilotParams.h"

// Finds good autopilot settings for one course by re-running the deterministic simulation:
// first the whole-course knobs, then slower stretches before each place where the car came
// to grief, then it gives back the speed those stretches do not need.
class AutopilotSearch {
public:
    static constexpr int MAX_RESETS = 2;

    // One autopilot run of the course.
    struct Outcome {
        AutopilotParams params;
        nlohmann::json report;  // what a scripted run prints
        std::string script;     // the driving script that replays it
        std::vector<int> ghost; // the pose samples, when recording is on
        bool reachedGoal = false;
        int resets = 0;
        int finalTime = 0;
        int netTime = 0; // stopwatch less bonus, before the final time's whole seconds
        // Farthest x before the first reset or "death" (the farthest x of all when none).
        double cleanX = 0;
        // Where the first trouble began: the x the car was at when it came to grief.
        double troubleX = 0;
        bool broken = false;
        // The search's time ran out before this run (or the search) was done.
        bool outOfTime = false;

        bool qualifies() const { return reachedGoal && resets <= MAX_RESETS; }
        // Smaller is better: qualifying runs by net time (a reset weighs 3 s), then the others by
        // how far they got cleanly.
        double cost() const;
    };

    struct Options {
        int maxRuns = 400;
        // Wall time the whole search may take, in seconds (0: no limit). A run still going when
        // it runs out is stopped there and does not count.
        double timeBudget = 0;
        std::function<void(const std::string&)> log; // a line for every better run; none when unset
        // On a long search, a line at most every progressEvery seconds (where it is, the best so far).
        std::function<void(const std::string&)> progress;
        double progressEvery = 10;
        // Every decision of every run, for tracing a drive.
        std::function<void(int tick, const Autopilot::State&, const Autopilot::Decision&)> trace;
    };

    // base: the run's settings (course mounts, seed, tick limit); its inputs are ignored.
    AutopilotSearch(HeadlessRun::Settings base, Options options);

    Outcome runOnce(const AutopilotParams& params);
    // The best run found from `start`.
    Outcome search(const AutopilotParams& start);
    int runs() const { return _runs; }
    bool outOfTime() const { return _outOfTime; }

private:
    using Clock = std::chrono::steady_clock;

    bool better(const Outcome& a, const Outcome& b) const { return a.cost() < b.cost(); }
    void note(const std::string& line) const;
    bool budgetLeft();
    double elapsed() const { return std::chrono::duration<double>(Clock::now() - _started).count(); }
    void showProgress(int tick);
    void noteBest(const Outcome& best);
    // Tries each candidate; keeps the best one if it beats `best`. True when it did.
    bool tryAll(const std::vector<AutopilotParams>& candidates, Outcome* best, const char* what);
    // The stages of the search; each true when it improved *best.
    bool tuneWholeCourse(Outcome* best);
    bool slowDownBeforeTrouble(Outcome* best);
    bool giveBackSpeed(Outcome* best);

    HeadlessRun::Settings _base;
    Options _options;
    int _runs = 0;
    std::set<std::string> _tried;
    Clock::time_point _started = Clock::now();
    Clock::time_point _lastProgress = _started;
    bool _outOfTime = false;
    std::string _best; // the best run so far, in words, for the progress lines
};
