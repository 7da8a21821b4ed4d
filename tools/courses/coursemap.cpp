// coursemap ZIP OUT.png [WIDTH] [--path RECORDING]: a side view of a course zip, for a quick
// look; with --path, the run a recording holds (the one-line output of `torvex-drive
// --record`) is drawn over it.
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "CourseMap.h"
#include "platform/zip/ZipArchive.h"

namespace {

// The chassis positions of a recording: comma-separated poses of x, y and angle; a pose at
// x = 0 is one the recorder kept before the vehicle existed.
bool readPath(const char* file, std::vector<CourseMap::Point>* path) {
    std::ifstream f(file, std::ios::binary);
    if (!f) return false;
    std::vector<long long> values;
    std::string item;
    while (std::getline(f, item, ',')) {
        char* end = nullptr;
        const long long v = std::strtoll(item.c_str(), &end, 10);
        if (end == item.c_str()) return false;
        values.push_back(v);
    }
    for (size_t t = 0; t + 1 < values.size(); t += 3)
        if (values[t] != 0) path->emplace_back(static_cast<double>(values[t]), static_cast<double>(values[t + 1]));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    static const char* const USAGE = "usage: coursemap ZIP OUT.png [WIDTH] [--path RECORDING]\n";
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) return std::fputs(USAGE, stdout), 0;
    std::vector<const char*> positional;
    const char* pathFile = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--path") == 0 && i + 1 < argc) pathFile = argv[++i];
        else positional.push_back(argv[i]);
    }
    if (positional.size() < 2 || positional.size() > 3) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    std::vector<CourseMap::Point> path;
    if (pathFile && !readPath(pathFile, &path)) {
        std::fprintf(stderr, "coursemap: %s: not a recording\n", pathFile);
        return 1;
    }
    std::ifstream f(positional[0], std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::string error;
    auto zip = plat::ZipArchive::read(bytes, &error);
    if (!zip) {
        std::fprintf(stderr, "coursemap: %s: %s\n", positional[0], error.empty() ? "cannot read" : error.c_str());
        return 1;
    }
    std::vector<CourseMap::Entry> entries;
    for (const plat::ZipEntry& e : zip->entries()) entries.push_back({e.name, std::string(e.bytes.begin(), e.bytes.end())});
    plat::Image img = CourseMap::draw(entries, positional.size() > 2 ? std::atoi(positional[2]) : 2400, path);
    if (img.empty() || !stbi_write_png(positional[1], img.width, img.height, 4, img.pixels.data(), img.width * 4)) {
        std::fprintf(stderr, "coursemap: cannot draw %s\n", positional[0]);
        return 1;
    }
    return 0;
}
