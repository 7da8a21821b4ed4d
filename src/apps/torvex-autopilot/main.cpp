// Finds the autopilot's best run of one course and writes it as a driving script, so the
// stored run can be found again whenever the course changes.
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>


#include "CourseSettings.h"
#include "dataDef/LevelData.h"
#include "game/HeadlessRun.h"
#include "game/autopilot/AutopilotDrive.h"
#include "platform/core/FileBytes.h"
#include "util/misc/Debug.h"
#include "apps/DriverCommon.h"

namespace fs = std::filesystem;

namespace {

const char* const USAGE = "usage: torvex-autopilot --course ID [--write FILE] [--from FILE] [--no-search] [--max-runs N]\n"
                          "                        [--time-budget SECONDS] [--assets DIR] [--seed N] [--max-ticks N]\n"
                          "                        [--trace FILE] [--verbose]\n"
                          "  --write FILE  store the best run as a driving script (its settings are the starting point\n"
                          "                of the search when the file already holds a run)\n"
                          "  --from FILE   start from the settings stored in another script\n"
                          "  --time-budget SECONDS  give up after this long (default 300): exit 3, nothing written\n"
                          "  --trace FILE  write what the car did and what was pressed, one line a tick, for every run\n"
                          "A long search shows where it is on stderr every 10 seconds.\n";

// A number of seconds above 0 and at most a million, and nothing else.
bool readSeconds(const std::string& text, double* out) {
    char* end = nullptr;
    // strtod takes forms such as "2.5" or "1e3", and end must reach the end of the text, so "10s"
    // is refused.
    const double v = std::strtod(text.c_str(), &end);
    // The range is written as a negated "inside" test because every comparison with NaN is false:
    // "nan" is refused here along with 0, negative numbers and infinity. *out keeps its old value
    // on refusal.
    if (text.empty() || end != text.c_str() + text.size() || !(v > 0 && v <= 1e6)) return false;
    *out = v;
    return true;
}

// Returns the exit code 2, so that main can report and leave in one statement.
int usage(const std::string& why) {
    std::cerr << "torvex-autopilot: " << why << "\n" << USAGE;
    return 2;
}



} // namespace

// Exit codes: 0 when the best run qualifies (or for --help); 1 when a file named by --from or
// --write cannot be used, the run is broken or it does not qualify; 2 for bad arguments or a setup
// that fails; 3 when the time budget ran out. Scripts can tell the cases apart only by these, so a
// new early return needs the matching code.
int main(int argc, char** argv) {
    DriverCommon::RunOptions run;
    // References into run, so what takeRunOption() stores there is seen under the short names, and
    // changes made below reach run as well.
    std::string &course = run.course, &assetsDir = run.assetsDir;
    long long &seed = run.seed, &maxTicks = run.maxTicks;
    std::string writePath, fromPath, tracePath;
    long long maxRuns = 400;
    double timeBudget = AutopilotDriveOptions::DEFAULT_TIME_BUDGET;
    bool search = true, verbose = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the argument after the option and moves i past it, so the loop does not read the
        // value as an option of its own. At the end of the line it returns false and leaves i
        // alone.
        auto value = [&](std::string* out) {
            if (i + 1 >= argc) return false;
            *out = argv[++i];
            return true;
        };
        std::string v, why;
        // The shared options are tried first. 0 means the argument is none of them and the chain
        // goes on; a negative result has already filled why.
        if (const int taken = DriverCommon::takeRunOption(a, value, &run, &why); taken != 0) {
            if (taken < 0) return usage(why);
        } else if (a == "--write") {
            if (!value(&writePath)) return usage("--write needs a file");
        } else if (a == "--from") {
            if (!value(&fromPath)) return usage("--from needs a file");
        } else if (a == "--trace") {
            if (!value(&tracePath)) return usage("--trace needs a file");
        } else if (a == "--max-runs") {
            if (!value(&v) || !DriverCommon::readNumber(v, &maxRuns) || maxRuns < 1 || maxRuns > 100000)
                return usage("--max-runs needs a whole number from 1 to 100000");
        } else if (a == "--time-budget") {
            if (!value(&v) || !readSeconds(v, &timeBudget))
                return usage("--time-budget needs a number of seconds above 0, at most 1000000");
        } else if (a == "--no-search") {
            search = false;
        } else if (a == "--verbose") {
            verbose = true;
        } else if (a == "--help" || a == "-h") {
            std::cout << USAGE;
            return 0;
        } else {
            return usage("unknown argument \"" + a + "\"");
        }
    }
    if (course.empty()) return usage("--course is required");
    // Refused before the search, which takes minutes; checked again when writing.
    if (std::string why; !writePath.empty() && !plat::FileBytes::replaceable(writePath, &why)) {
        std::cerr << "torvex-autopilot: " << why << "\n";
        return 1;
    }
    // Course ids are looked up in upper case: "ab1" on the command line becomes "AB1".
    course = DriverCommon::upper(course);
    Debug::enabled = false;

    // Read first: a file that cannot be read ends the program before anything else is set up.
    std::string startParams;
    // --from wins over --write as the source of the starting settings; with neither, startParams
    // stays empty.
    const std::string startFrom = !fromPath.empty() ? fromPath : writePath;
    if (!startFrom.empty()) {
        std::string text;
        std::string why;
        // An unreadable file is fatal only when --from named it. The --write file may not exist
        // yet, and then the search starts without stored settings.
        if (DriverCommon::readFile(startFrom, &text, &why)) {
            startParams = autopilotParamsFromScript(text);
        } else if (!fromPath.empty()) {
            std::cerr << "torvex-autopilot: " << why << "\n";
            return 1;
        }
    }

    assetsDir = DriverCommon::assetsDir(assetsDir, argv[0]);
    const std::string configPath = (fs::path(assetsDir) / "level_config.xml").string();
    // Loaded before the lookup below, which searches the courses by id.
    if (std::string error; !CourseSettings::load(configPath, &error)) {
        std::cerr << "torvex-autopilot: cannot read the course settings " << error << "\n";
        return 2;
    }
    // The course is not among the arguments of runAutopilot(); it is handed over in this static,
    // which therefore has to be set before the call.
    LevelData::selectedLevel = LevelData::getLevelByID(course);
    if (!LevelData::selectedLevel) {
        std::cerr << "torvex-autopilot: no course \"" << course << "\" in " << configPath << "\n";
        return 2;
    }

    AutopilotDriveOptions options;
    options.params = startParams;
    options.search = search;
    // Narrowing loses nothing: the option was held to 1 to 100000 when it was read.
    options.maxRuns = static_cast<int>(maxRuns);
    options.timeBudget = timeBudget;
    // Progress and log lines go to stderr, which leaves stdout to the JSON report.
    options.progress = [](const std::string& line) { std::cerr << "torvex-autopilot: " << line << std::endl; };
    if (verbose) options.log = [](const std::string& line) { std::cerr << line << std::endl; };
    // Declared out here because the callback below keeps a reference to it and is called during
    // runAutopilot(); inside the if block it would be gone by then.
    std::ofstream trace;
    if (!tracePath.empty()) {
        trace.open(tracePath, std::ios::trunc);
        if (!trace) return usage("cannot write " + tracePath);
        trace << "tick x y angle angularVelocity vx vy front rear keys\n";
        options.trace = [&trace](int tick, const Autopilot::State& s, const Autopilot::Decision& d) {
            // The file holds the runs one after another, and tick 0 marks where the next begins.
            if (tick == 0) trace << "# run\n";
            // Keys are four fixed places, with a dash for one not pressed: up and right together
            // give "U--R". A tick on which the car is reset ends in " reset".
            trace << tick << ' ' << s.x << ' ' << s.y << ' ' << s.angle << ' ' << s.angularVelocity << ' ' << s.vx << ' '
                  << s.vy << ' ' << s.frontOnGround << ' ' << s.rearOnGround << ' ' << (d.keys.up ? 'U' : '-')
                  << (d.keys.down ? 'D' : '-') << (d.keys.left ? 'L' : '-') << (d.keys.right ? 'R' : '-')
                  << (d.reset ? " reset" : "") << '\n';
        };
    }
    HeadlessRun::Settings settings;
    // takeRunOption() refused negative seeds, so the cast keeps the number given.
    settings.seed = static_cast<uint64_t>(seed);
    settings.maxTicks = static_cast<int>(maxTicks);
    settings.mounts.push_back({"assets/", assetsDir});
    AutopilotSearch::Outcome best;
    std::string error;
    if (!runAutopilot(settings, options, &best, &error)) {
        std::cerr << "torvex-autopilot: " << startFrom << ": " << error << "\n";
        return 2;
    }
    // Printed before the checks below, so a broken run or one cut short by the time budget still
    // leaves its report.
    std::cout << DriverCommon::jsonLine(best.report) << std::endl;
    // Tested ahead of the time budget: an outcome that is both exits with 1.
    if (best.broken) return 1;
    if (best.outOfTime) {
        std::cerr << "torvex-autopilot: the search of " << course << " ran out of its time budget of " << timeBudget
                  << " s (--time-budget); the best run so far is printed above"
                  << (writePath.empty() ? "" : ", " + writePath + " is left as it was") << "\n";
        return 3;
    }
    // Reached only by a search that ended within its budget and did not break; the other cases
    // returned above and left the file alone.
    if (!writePath.empty()) {
        if (!best.qualifies()) {
            std::cerr << "torvex-autopilot: no run of " << course << " reached the goal with at most "
                      << AutopilotSearch::MAX_RESETS << " resets; " << writePath << " is left as it was\n";
            return 1;
        }
        // The path was checked at the start, but minutes may have passed since, so a failure is
        // still possible and reported here.
        if (std::string why; !plat::FileBytes::replace(writePath, autopilotScriptText(course, best), &why)) {
            std::cerr << "torvex-autopilot: " << why << "\n";
            return 1;
        }
    }
    // Without --write this is the only sign, apart from the report, of whether a good enough run
    // was found.
    return best.qualifies() ? 0 : 1;
}
