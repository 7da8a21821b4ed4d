// coursecheck LEVEL_CONFIG ZIP...
// Checks course zips against the rules the game relies on; prints every problem and fails
// when there is one. The course is named by the zip's file name (d05.zip is D05).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "CourseValidator.h"
#include "LevelConfig.h"
#include "platform/zip/ZipArchive.h"

// Returns 2 for wrong usage, and 1 when the settings fail to load or a zip has a problem. A bad
// zip does not end the run, so one call reports on all of them.
int main(int argc, char** argv) {
    static const char* const USAGE = "usage: coursecheck LEVEL_CONFIG ZIP...\n";
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) return std::fputs(USAGE, stdout), 0;
    if (argc < 3) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    std::string error;
    LevelConfig config;
    if (!config.load(argv[1], &error)) {
        std::fprintf(stderr, "coursecheck: %s\n", error.c_str());
        return 1;
    }
    int failures = 0;
    for (int i = 2; i < argc; ++i) {
        std::ifstream f(argv[i], std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        std::string id = std::filesystem::path(argv[i]).stem().string();
        // The stem of some/d05.zip is d05, which becomes D05. The cast matters because toupper is
        // undefined for negative char values.
        for (char& c : id) c = char(std::toupper(static_cast<unsigned char>(c)));
        const LevelConfig::Course* course = config.find(id);
        if (!course) {
            std::fprintf(stderr, "coursecheck: %s: the course settings list no course %s\n", argv[i], id.c_str());
            ++failures;
            continue;
        }
        auto zip = plat::ZipArchive::read(bytes, &error);
        // A failed open leaves f bad and bytes empty. Set after read(), this message replaces
        // whatever read() said about the empty input.
        if (!f.good() && bytes.empty()) error = "cannot read the file";
        if (!zip) {
            std::fprintf(stderr, "coursecheck: %s: %s\n", argv[i], error.c_str());
            ++failures;
            continue;
        }
        std::vector<CourseValidator::Entry> entries;
        for (const plat::ZipEntry& e : zip->entries())
            if (!e.directory) entries.push_back({e.name, std::string(e.bytes.begin(), e.bytes.end())});
        for (const std::string& p : CourseValidator::check(*course, entries)) {
            std::fprintf(stderr, "coursecheck: %s\n", p.c_str());
            ++failures;
        }
    }
    // The count itself is not returned: POSIX keeps eight bits of an exit status, so 256 failures
    // would read as 0.
    return failures ? 1 : 0;
}
