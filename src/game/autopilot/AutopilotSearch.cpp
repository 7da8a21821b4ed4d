/*
 * Searches for cheaper autopilot settings by running the whole course again for each candidate.
 * search() runs the start settings, then lets three stages build variations of the best outcome so
 * far; tryAll runs those not yet tried and keeps a candidate only when its cost() is lower. Run
 * count, start time and tried settings belong to the object, so repeated searches draw on the same
 * budget. Running out of time is remembered and stops all later stages.
 */
#include "game/autopilot/AutopilotSearch.h"

#include <algorithm>
#include <cmath>

#include "Config.h"
#include "game/Game.h"
#include "game/GhostVehicleRecorder.h"
#include "game/autopilot/Autopilot.h"
#include "util/misc/Updater.h"
#include "util/misc/NumberConversion.h"

namespace {

// Speed limits tried for a stretch before trouble, slowest last.
constexpr double ZONE_SPEEDS[] = {340, 290, 240, 190, 140};
// How long such a stretch is, and how far before the trouble it ends.
constexpr double ZONE_LENGTHS[] = {250, 500, 900};
constexpr double ZONE_ENDS[] = {0, 250};

} // namespace

// Three bands that do not mix in practice: qualifying runs, then runs that missed the goal or
// reset too often, then broken or timed-out ones. A qualifying net time of 60000 with one reset
// costs 63000. A run that missed the goal after 2500 clean units and one reset costs 1e9 - 2500 +
// 1e6 + 1000 = 1000998500.
double AutopilotSearch::Outcome::cost() const {
    if (broken || outOfTime) return 1e12;
    if (qualifies()) return netTime + 3000.0 * resets;
    // Far behind any finished run; the farther it got cleanly, the better.
    return 1e9 - cleanX + (reachedGoal ? 0 : 1e6) + resets * 1e3;
}

AutopilotSearch::AutopilotSearch(HeadlessRun::Settings base, Options options)
    : _base(std::move(base)), _options(std::move(options)) {
    // Clears any scripted inputs in the caller's settings, so the pilot starts from an empty input
    // list.
    _base.inputs = DriveInputs();
}

void AutopilotSearch::note(const std::string& line) const {
    if (_options.log) _options.log(line);
}

bool AutopilotSearch::budgetLeft() {
    // Once set, the flag stays set, so every later call refuses too. A budget of 0 or less means
    // no time limit, but maxRuns still holds.
    if (!_outOfTime && _options.timeBudget > 0 && elapsed() > _options.timeBudget) _outOfTime = true;
    return !_outOfTime && _runs < _options.maxRuns;
}

void AutopilotSearch::noteBest(const Outcome& best) {
    _best = std::string("goal ") + (best.reachedGoal ? "yes" : "no") + ", resets " + std::to_string(best.resets) + ", time " +
            std::to_string(best.finalTime) + " ms";
}

void AutopilotSearch::showProgress(int tick) {
    if (!_options.progress) return;
    const Clock::time_point now = Clock::now();
    // Called for each frame, so this check is what keeps the lines progressEvery seconds apart.
    // The first can come only that long after the search object was made.
    if (std::chrono::duration<double>(now - _lastProgress).count() < _options.progressEvery) return;
    _lastProgress = now;
    std::string line = "run " + std::to_string(_runs) + ", tick " + std::to_string(tick) + ", " +
                       std::to_string(NumberConversion::toInt(elapsed())) + " s";
    if (_options.timeBudget > 0) line += " of " + std::to_string(NumberConversion::toInt(std::ceil(_options.timeBudget))) + " s";
    line += "; best so far: " + (_best.empty() ? std::string("none yet") : _best);
    _options.progress(line);
}

AutopilotSearch::Outcome AutopilotSearch::runOnce(const AutopilotParams& params) {
    ++_runs;
    Outcome out;
    out.params = params;
    // Every run starts from the same loop state, so none depends on what ran before it.
    Updater::getInstance().resetTick();
    // Declared before the run and outside its block, so it outlives the run it is attached to and
    // can still be asked for its results afterwards.
    Autopilot pilot(params);
    pilot.onDecision = _options.trace;
    {
        HeadlessRun run(_base);
        pilot.attach(run);
        while (run.frame()) {
            // A run of a slow course can take long: the budget holds inside a run too.
            if (_options.timeBudget > 0 && elapsed() > _options.timeBudget) {
                // The outcome's flag makes this partial run lose every comparison with a finished
                // one; the member stops the search from starting more.
                _outOfTime = out.outOfTime = true;
                break;
            }
            showProgress(run.game().getGameTick());
        }
        // The report and the ghost samples must be taken here, while the run still exists. This is
        // also reached after a timeout, so a partial run has a report as well.
        out.report = run.report();
        out.broken = out.report.contains("broken");
        if (Config::recordingEnabled) out.ghost = run.game().ghostRecorder().getNewData();
    }
    // Each value has a fallback, so a report that lacks a key reads as goal not reached or zero.
    out.reachedGoal = out.report.value("reachedGoal", false);
    out.resets = out.report.value("resets", 0);
    out.finalTime = out.report.value("finalTime", 0);
    out.netTime = out.report.value("stopwatch", 0) - out.report.value("bonus", 0);
    out.cleanX = pilot.cleanX();
    // Without any trouble the farthest point stands in, which gives slowDownBeforeTrouble a place
    // to work back from even when the car merely failed to arrive.
    out.troubleX = pilot.troubleX().value_or(pilot.cleanX());
    out.script = pilot.script().text();
    return out;
}

bool AutopilotSearch::tryAll(const std::vector<AutopilotParams>& candidates, Outcome* best, const char* what) {
    bool improved = false;
    for (const AutopilotParams& p : candidates) {
        if (!budgetLeft()) break;
        // Runs are deterministic: a setting tried once needs no second run.
        if (!_tried.insert(p.toText()).second) continue;
        Outcome o = runOnce(p);
        // Only a strictly lower cost replaces the best, so on a tie the earlier settings stay.
        if (better(o, *best)) {
            *best = std::move(o);
            noteBest(*best);
            improved = true;
            note(std::string(what) + ": " + best->params.toText() + " -> goal " + (best->reachedGoal ? "yes" : "no") +
                 ", resets " + std::to_string(best->resets) + ", time " + std::to_string(best->finalTime) + ", clean to " +
                 std::to_string(NumberConversion::toInt(best->cleanX)));
        }
    }
    return improved;
}

AutopilotSearch::Outcome AutopilotSearch::search(const AutopilotParams& start) {
    // Recorded so that no stage repeats it, but run in any case: the caller needs an outcome even
    // if an earlier search tried the same settings.
    _tried.insert(start.toText());
    Outcome best = runOnce(start);
    if (!best.outOfTime) noteBest(best);
    note("start: " + start.toText() + " -> goal " + (best.reachedGoal ? "yes" : "no") + ", resets " +
         std::to_string(best.resets) + ", time " + std::to_string(best.finalTime) + ", clean to " +
         std::to_string(NumberConversion::toInt(best.cleanX)));
    if (best.broken || best.outOfTime) return best;
    // Each stage can open the way for another, so they take turns while any of them helps.
    for (int round = 0; round < 4 && budgetLeft(); ++round) {
        bool changed = tuneWholeCourse(&best);
        changed |= slowDownBeforeTrouble(&best);
        changed |= giveBackSpeed(&best);
        if (!changed) break;
    }
    return best;
}

bool AutopilotSearch::tuneWholeCourse(Outcome* best) {
    // Each call copies the best settings of that moment, so a knob is tuned on top of the winners
    // before it. The five calls add at most 22 runs, less those already tried.
    auto vary = [&](auto set, std::initializer_list<double> values, const char* what) {
        std::vector<AutopilotParams> c;
        for (double v : values) {
            AutopilotParams p = best->params;
            set(p, v);
            c.push_back(p);
        }
        return tryAll(c, best, what);
    };
    bool changed = false;
    changed |= vary([](AutopilotParams& p, double v) { p.topSpeed = v; }, {1000, 400, 360, 320, 280}, "top speed");
    changed |= vary([](AutopilotParams& p, double v) { p.landingBias = v; }, {-0.15, -0.05, 0, 0.08, 0.16, 0.25}, "landing");
    changed |= vary([](AutopilotParams& p, double v) { p.airGain = v; }, {0.6, 1, 1.6, 2.5}, "air lean");
    changed |= vary([](AutopilotParams& p, double v) { p.groundGain = v; }, {0, 2, 4, 8}, "ground lean");
    changed |= vary([](AutopilotParams& p, double v) { p.stuckTicks = static_cast<int>(v); }, {90, 160, 260}, "patience");
    return changed;
}

bool AutopilotSearch::slowDownBeforeTrouble(Outcome* best) {
    bool changed = false;
    // Ends once the goal is reached without a reset. Each pass adds at most one zone, and the next
    // starts from the new best run's trouble point.
    for (int fix = 0; fix < 12 && budgetLeft() && !(best->reachedGoal && best->resets == 0); ++fix) {
        const double at = std::round(best->troubleX); // whole units read back exactly from the text form
        std::vector<AutopilotParams> c;
        for (double end : ZONE_ENDS)
            for (double len : ZONE_LENGTHS)
                for (double v : ZONE_SPEEDS) {
                    AutopilotParams p = best->params;
                    // With trouble at 2000, an end of 250 and a length of 500, the slow stretch
                    // runs from 1250 to 1750. The three lists give 30 candidates per pass.
                    p.zones.push_back({at - end - len, at - end, v});
                    c.push_back(p);
                }
        // With no improvement the trouble point stays put, and another pass would only build the
        // same candidates again.
        if (!tryAll(c, best, "slow stretch")) break;
        changed = true;
    }
    return changed;
}

bool AutopilotSearch::giveBackSpeed(Outcome* best) {
    bool changed = false;
    // The size is read afresh on each turn because tryAll may replace *best with settings that
    // have one zone fewer.
    for (size_t i = 0; i < best->params.zones.size() && budgetLeft(); ++i) {
        std::vector<AutopilotParams> c;
        AutopilotParams drop = best->params;
        drop.zones.erase(drop.zones.begin() + static_cast<std::ptrdiff_t>(i));
        c.push_back(drop);
        AutopilotParams faster = best->params;
        // A zone at 190 is tried at 240. Both candidates come from the same best settings, so the
        // cheaper of the two wins.
        faster.zones[i].speed += 50;
        c.push_back(faster);
        changed |= tryAll(c, best, "less braking");
    }
    return changed;
}
