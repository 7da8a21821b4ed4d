// Drives one course run without a window from a script of key presses and prints the
// outcome as one JSON line.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>


#include "Config.h"
#include "CourseSettings.h"
#include "dataDef/LevelData.h"
#include "game/DriveInputs.h"
#include "game/Game.h"
#include "game/GhostVehicleRecorder.h"
#include "game/HeadlessRun.h"
#include "game/autopilot/AutopilotDrive.h"
#include "game/level/creation/CourseZipClassifier.h"
#include "platform/zip/ZipArchive.h"
#include "util/misc/Debug.h"
#include "platform/core/SafeText.h"
#include "apps/DriverCommon.h"

namespace fs = std::filesystem;

namespace {

const char* const USAGE = "usage: torvex-drive --course ID (--inputs FILE | --autopilot) [--seed N] [--record FILE] [--json]\n"
                          "                    [--zip PATH] [--assets DIR] [--max-ticks N] [--quiet]\n"
                          "  --autopilot  drive with the autopilot, searching its settings; the search gives up after\n"
                          "               300 s (exit 3) and shows where it is on stderr every 10 s\n";

// For mistakes in the arguments: prints the usage text as well and gives exit code 2, where
// readFailure() prints the reason alone and gives 1.
int usage(const std::string& why) {
    std::cerr << "torvex-drive: " << why << "\n" << USAGE;
    return 2;
}

// A file named on the command line that cannot be read.
int readFailure(const std::string& why) {
    std::cerr << "torvex-drive: " << why << "\n";
    return 1;
}




// A course that only the zip describes: its material groups are the zip's mesh entries, in
// zip order.
std::shared_ptr<LevelData> minimalCourse(const std::string& id, const std::string& zipBytes) {
    // Starts from a default LevelData and fills in only the id, the desert environment and the
    // groups. A zip that cannot be opened leaves the groups empty.
    auto data = std::make_shared<LevelData>();
    data->id = id;
    data->environment = LevelData::ENV_DESERT;
    std::string error;
    if (auto zip = plat::ZipArchive::read(zipBytes.data(), zipBytes.size(), &error, CourseZipClassifier::zipLimits())) {
        // Directories, entries for which idFor() gives nothing, and the statics and objects
        // entries are passed over. The loop follows the zip's own order, and that becomes the
        // order of the groups.
        for (const plat::ZipEntry& e : zip->entries()) {
            auto group = CourseZipClassifier::idFor(e.name);
            if (!e.directory && group && *group != CourseZipClassifier::STATICS && *group != CourseZipClassifier::OBJECTS)
                data->materialGroups.push_back(e.name);
        }
    }
    return data;
}

// The pose samples of a run as one line of comma-separated integers.
bool writeSamples(const std::string& path, const std::vector<int>& samples) {
    std::ofstream out(path, std::ios::binary);
    // The comma goes before each number but the first: 3, -1, 7 becomes "3,-1,7". No samples give
    // a line with nothing on it.
    for (size_t i = 0; i < samples.size(); ++i) out << (i ? "," : "") << samples[i];
    out << "\n";
    // A path that could not be opened leaves the stream failed through all the writes, so one test
    // at the end covers that too.
    return static_cast<bool>(out);
}


} // namespace

// Exit codes: 0 once a report is printed, whether or not the car reached the goal (and for
// --help); 1 for a file that cannot be read or written, or a broken run; 2 for bad arguments, an
// input script or course settings that do not parse, an unknown course or a search that cannot
// run; 3 when the autopilot's time budget ran out.
int main(int argc, char** argv) {
    DriverCommon::RunOptions run;
    // Short names for the fields of run, which takeRunOption() fills.
    std::string &course = run.course, &assetsDir = run.assetsDir;
    long long &seed = run.seed, &maxTicks = run.maxTicks;
    std::string inputsPath, recordPath, zipPath;
    bool quiet = false, autopilot = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Hands out the next argument and steps i over it, so the loop goes on after the value;
        // false when nothing follows.
        auto value = [&](std::string* out) {
            if (i + 1 >= argc) return false;
            *out = argv[++i];
            return true;
        };
        std::string why;
        if (const int taken = DriverCommon::takeRunOption(a, value, &run, &why); taken != 0) {
            if (taken < 0) return usage(why);
        } else if (a == "--inputs") {
            if (!value(&inputsPath)) return usage("--inputs needs a file");
        } else if (a == "--record") {
            if (!value(&recordPath)) return usage("--record needs a file");
        } else if (a == "--zip") {
            if (!value(&zipPath)) return usage("--zip needs a path");
        } else if (a == "--json") {
            // The outcome is always one JSON line; the flag is accepted for scripts that pass it.
        } else if (a == "--autopilot") {
            autopilot = true;
        } else if (a == "--quiet") {
            quiet = true;
        } else if (a == "--help" || a == "-h") {
            std::cout << USAGE;
            return 0;
        } else {
            return usage("unknown argument " + plat::SafeText::quote(a));
        }
    }
    if (course.empty()) return usage("--course is required");
    // With the next line this leaves exactly one source of key presses, so autopilot alone decides
    // the branches below.
    if (inputsPath.empty() && !autopilot) return usage("--inputs or --autopilot is required");
    if (!inputsPath.empty() && autopilot) return usage("--inputs and --autopilot exclude each other");
    course = DriverCommon::upper(course);
    if (quiet) Debug::enabled = false;

    assetsDir = DriverCommon::assetsDir(assetsDir, argv[0]);

    std::string inputText, error;
    // The script is read and parsed before any course is looked up, so a mistake in it is reported
    // first.
    if (!autopilot && !DriverCommon::readFile(inputsPath, &inputText, &error)) return readFailure("the input file: " + error);
    HeadlessRun::Settings settings;
    if (!autopilot && !settings.inputs.parse(inputText, &error)) {
        std::cerr << "torvex-drive: " << inputsPath << ": " << error << "\n";
        return 2;
    }

    // The course settings, when the assets hold them.
    const std::string configPath = (fs::path(assetsDir) / "level_config.xml").string();
    // The settings file may be missing, since --zip can describe a course without it. One that
    // exists but does not parse still ends the program.
    const bool haveCatalogue = fs::exists(configPath);
    if (haveCatalogue && !CourseSettings::load(configPath, &error)) {
        std::cerr << "torvex-drive: the course settings do not parse: " << error << "\n";
        return 2;
    }
    // May be null from here on; the next check lets that pass only when a zip was given.
    std::shared_ptr<LevelData> level = haveCatalogue ? LevelData::getLevelByID(course) : nullptr;
    if (!level && zipPath.empty()) {
        std::cerr << "torvex-drive: no course " << plat::SafeText::quote(course) << " in " << (haveCatalogue ? configPath : "the course settings (none found)")
                  << "\n";
        return 2;
    }
    settings.mounts.push_back({"assets/", assetsDir});
    if (!zipPath.empty()) {
        std::string bytes;
        if (!DriverCommon::readFile(zipPath, &bytes, &error)) return readFailure("the course zip: " + error);
        // A copy, because the zip path is changed below and the course in the catalogue is shared.
        // A course the catalogue does not know is built from the zip's contents.
        auto copy = level ? std::make_shared<LevelData>(*level) : minimalCourse(course, bytes);
        // Made absolute because a bare name such as "c.zip" has no parent folder to mount.
        const fs::path zp = fs::absolute(zipPath);
        // The zip's folder is mounted and the course names the zip through it: /data/c.zip gives
        // the mount "course/" on /data and the zip path "course/c.zip".
        settings.mounts.push_back({"course/", zp.parent_path().string()});
        copy->zipPath = "course/" + zp.filename().string();
        level = copy;
    }
    // Set before either branch below starts a run: neither is given the course as an argument.
    LevelData::selectedLevel = level;
    // Switched on ahead of the run, whose pose samples are written out at the end.
    if (!recordPath.empty()) Config::recordingEnabled = true;

    settings.seed = static_cast<uint64_t>(seed);
    // Fits an int, as the option was limited to 1000000 when it was read.
    settings.maxTicks = static_cast<int>(maxTicks);
    int rc = 0;
    std::vector<int> samples;
    if (autopilot) {
        AutopilotSearch::Outcome best;
        // Left at its defaults but for the progress callback, so the message further down reports
        // the default time budget.
        AutopilotDriveOptions options;
        // Without a callback there are no progress lines; --quiet silences them together with the
        // debug output.
        if (!quiet) options.progress = [](const std::string& line) { std::cerr << "torvex-drive: " << line << std::endl; };
        if (!runAutopilot(settings, options, &best, &error)) {
            std::cerr << "torvex-drive: " << error << "\n";
            return 2;
        }
        std::cout << DriverCommon::jsonLine(best.report) << std::endl;
        // rc is set instead of returning, so that the samples are still written. If the time ran
        // out as well, the 3 below replaces this 1.
        if (best.broken) rc = 1;
        if (best.outOfTime) {
            std::cerr << "torvex-drive: the autopilot's search ran out of its time budget of " << options.timeBudget
                      << " s; the best run so far is printed above\n";
            rc = 3;
        }
        samples = best.ghost;
    } else {
        // The scripted run takes its keys from settings.inputs, filled by parse() above.
        HeadlessRun drive(settings);
        drive.runToEnd();
        nlohmann::json report = drive.report();
        std::cout << DriverCommon::jsonLine(report) << std::endl;
        // The report carries the key "broken" only in that case, so its presence is tested and not
        // its value.
        if (report.contains("broken")) rc = 1;
        samples = drive.game().ghostRecorder().getNewData();
    }
    // Comes after the report on both paths, so a failed write costs only the samples. Its 1
    // replaces an earlier 3.
    if (!recordPath.empty() && !writeSamples(recordPath, samples)) {
        std::cerr << "torvex-drive: cannot write " << recordPath << "\n";
        rc = 1;
    }
    return rc;
}
