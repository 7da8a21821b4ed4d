#pragma once
#include <functional>
#include <string>

#include "game/HeadlessRun.h"
#include "game/autopilot/AutopilotSearch.h"

// What the headless driver's --autopilot does: drive the selected course with the autopilot
// and, unless told otherwise, search its settings for the fastest run that reaches the goal.
struct AutopilotDriveOptions {
    // A whole search of one of our courses takes well under a minute.
    static constexpr double DEFAULT_TIME_BUDGET = 300;

    bool search = true;
    int maxRuns = 400;
    // Wall time the search may take, in seconds: a search on a slow course gives up after it.
    double timeBudget = DEFAULT_TIME_BUDGET;
    std::string params; // AutopilotParams text to start from (the defaults are tried too); empty: the defaults
    std::function<void(const std::string&)> log;
    std::function<void(const std::string&)> progress; // a line every few seconds of a long search
    std::function<void(int tick, const Autopilot::State&, const Autopilot::Decision&)> trace;
};

// The chosen run. False with *error when the start settings do not read. When the time budget
// runs out first, the best run so far with outOfTime set.
bool runAutopilot(const HeadlessRun::Settings& settings, const AutopilotDriveOptions& options,
                  AutopilotSearch::Outcome* outcome, std::string* error);

// The run's driving script, headed by comment lines that name the course, the settings that
// made it and its result, so a later search can start from them.
std::string autopilotScriptText(const std::string& course, const AutopilotSearch::Outcome& outcome);
// The settings line of such a script, when it has one.
std::string autopilotParamsFromScript(const std::string& text);
