/*
 * Drives a course with the autopilot, once or through a search, and turns the chosen run into a
 * script that can seed a later search. runAutopilot reads the start settings and passes limits and
 * callbacks to one AutopilotSearch. The two script functions share PARAMS_PREFIX, which is how the
 * settings line is found again.
 */
#include "game/autopilot/AutopilotDrive.h"

#include <sstream>

#include "game/autopilot/InputScriptWriter.h"

namespace {
const std::string PARAMS_PREFIX = "# autopilot ";
}

bool runAutopilot(const HeadlessRun::Settings& settings, const AutopilotDriveOptions& options,
                  AutopilotSearch::Outcome* outcome, std::string* error) {
    AutopilotParams start;
    if (!options.params.empty() && !AutopilotParams::parse(options.params, &start, error)) return false;
    AutopilotSearch::Options so;
    so.maxRuns = options.maxRuns;
    so.timeBudget = options.timeBudget;
    so.log = options.log;
    so.progress = options.progress;
    so.trace = options.trace;
    AutopilotSearch search(settings, so);
    if (!options.search) {
        *outcome = search.runOnce(start);
        return true;
    }
    *outcome = search.search(start);
    // The search finds the best near where it starts; the defaults may lead somewhere better.
    if (!(start == AutopilotParams()) && !outcome->broken && !search.outOfTime()) {
        // Using the same search object makes both passes share one run count, one clock and the
        // set of settings already tried.
        AutopilotSearch::Outcome fresh = search.search(AutopilotParams());
        if (fresh.cost() < outcome->cost()) *outcome = std::move(fresh);
    }
    // Set only after the costs are compared, because cost() prices an outcome with this flag at
    // 1e12.
    outcome->outOfTime = search.outOfTime();
    return true;
}

std::string autopilotScriptText(const std::string& course, const AutopilotSearch::Outcome& outcome) {
    std::string head = "# " + course + ": the autopilot's best run";
    head += outcome.reachedGoal ? ", goal reached" : ", goal NOT reached";
    head += ", final time " + std::to_string(outcome.finalTime) + " ms, resets " + std::to_string(outcome.resets) + "\n";
    head += "# Found again with: torvex-autopilot --course " + course + " --write tools/runs/" + course + ".inputs\n";
    head += PARAMS_PREFIX + outcome.params.toText() + "\n";
    return head + outcome.script;
}

std::string autopilotParamsFromScript(const std::string& text) {
    std::istringstream in(text);
    // The first settings line wins; without one the result is empty, which runAutopilot takes as
    // the defaults.
    for (std::string line; std::getline(in, line);)
        if (line.rfind(PARAMS_PREFIX, 0) == 0) return line.substr(PARAMS_PREFIX.size());
    return "";
}
