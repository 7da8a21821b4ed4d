// makecourse LEVEL_CONFIG SOURCE OUTDIR LIST
// Compiles one course source into the course zip's files under OUTDIR and writes LIST, the
// zippack entry list (ground outline, the material-group meshes in the settings' order, the
// object list).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "CourseCompiler.h"
#include "CourseFiles.h"
#include "LevelConfig.h"

namespace {
// A failed open also leaves f in a bad state, so the one test at the end covers it, and binary
// mode keeps "\n" as written on every platform.
bool writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary);
    f << text;
    return bool(f);
}
} // namespace

int main(int argc, char** argv) {
    static const char* const USAGE = "usage: makecourse LEVEL_CONFIG SOURCE OUTDIR LIST\n       makecourse LEVEL_CONFIG SOURCE --layout\n";
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) return std::fputs(USAGE, stdout), 0;
    if (argc == 4 && std::string(argv[3]) == "--layout") {
        // makecourse LEVEL_CONFIG SOURCE --layout: where each stretch of road lies.
        std::string error;
        LevelConfig config;
        std::ifstream in(argv[2], std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        CourseData course;
        CourseCompiler compiler(config);
        // The && keeps the compiler from running on settings that did not load.
        bool ok = config.load(argv[1], &error) && compiler.compile(text.str(), argv[2], &course, &error);
        // Printed before the result is looked at, so whatever layout() holds after a failed
        // compile is shown too, ahead of the error.
        for (const std::string& l : compiler.layout()) std::printf("%s\n", l.c_str());
        if (!ok) std::fprintf(stderr, "%s\n", error.c_str());
        return ok ? 0 : 1;
    }
    if (argc != 5) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    std::string error;
    LevelConfig config;
    if (!config.load(argv[1], &error)) {
        std::fprintf(stderr, "makecourse: %s\n", error.c_str());
        return 1;
    }
    std::ifstream in(argv[2], std::ios::binary);
    // Without this test an unreadable source would reach the compiler as empty text.
    if (!in) {
        std::fprintf(stderr, "makecourse: cannot read %s\n", argv[2]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    CourseData course;
    CourseCompiler compiler(config);
    if (!compiler.compile(text.str(), argv[2], &course, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    namespace fs = std::filesystem;
    fs::path out = argv[3];
    // Has to come before the writes, since an ofstream does not create missing folders.
    fs::create_directories(out / CourseFiles::folder(course.id));
    // Pairs of entry name and content. The list is written in this vector's order, so the order of
    // the push_back calls is the order of the entries.
    std::vector<std::pair<std::string, std::string>> files;
    files.push_back({CourseFiles::staticsName(course.id), CourseFiles::staticsText(course.pieces)});
    // Follows the settings' groups rather than the meshes that were built, so each listed group
    // gets a file. The result of find() is used untested: the settings must list course.id.
    for (const std::string& g : config.find(course.id)->groups)
        files.push_back({CourseFiles::groupName(course.id, g), course.meshes[g].toObj(course.id + "_" + g)});
    files.push_back({CourseFiles::objectsName(course.id), CourseFiles::objectsText(course.objects)});
    std::string list;
    for (const auto& [entry, content] : files) {
        fs::path file = out / entry;
        if (!writeFile(file, content)) {
            std::fprintf(stderr, "makecourse: cannot write %s\n", file.c_str());
            return 1;
        }
        list += entry + "=" + file.string() + "\n";
    }
    // Written last, so a run that fails on one of the course files leaves LIST untouched.
    if (!writeFile(argv[4], list)) {
        std::fprintf(stderr, "makecourse: cannot write %s\n", argv[4]);
        return 1;
    }
    return 0;
}
