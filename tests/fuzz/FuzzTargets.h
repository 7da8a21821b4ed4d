#pragma once
#include <functional>
#include <string>
#include <vector>

// One reader of outside data under test: its seed inputs (our own files) and a run that feeds
// it one input the way the game would. A run returns normally whatever the input; anything
// else (an abort, a crash, an exception, a hang) is a fault.
struct FuzzTarget {
    std::string name;
    std::vector<std::string> seeds;
    std::function<void(const std::string&)> run;
};

// assetDir: the built assets (course zips, settings, texts); sourceDir: the source tree
// (driving scripts); workDir: a scratch folder for the runs' files.
std::vector<FuzzTarget> makeFuzzTargets(const std::string& assetDir, const std::string& sourceDir, const std::string& workDir);
