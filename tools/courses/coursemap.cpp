// coursemap ZIP OUT.png [WIDTH]: a side view of a course zip, for a quick look.
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <iterator>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "CourseMap.h"
#include "platform/zip/ZipArchive.h"

int main(int argc, char** argv) {
    static const char* const USAGE = "usage: coursemap ZIP OUT.png [WIDTH]\n";
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) return std::fputs(USAGE, stdout), 0;
    if (argc < 3) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    std::ifstream f(argv[1], std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::string error;
    auto zip = plat::ZipArchive::read(bytes, &error);
    if (!zip) {
        std::fprintf(stderr, "coursemap: %s: %s\n", argv[1], error.empty() ? "cannot read" : error.c_str());
        return 1;
    }
    std::vector<CourseMap::Entry> entries;
    for (const plat::ZipEntry& e : zip->entries()) entries.push_back({e.name, std::string(e.bytes.begin(), e.bytes.end())});
    plat::Image img = CourseMap::draw(entries, argc > 3 ? std::atoi(argv[3]) : 2400);
    if (img.empty() || !stbi_write_png(argv[2], img.width, img.height, 4, img.pixels.data(), img.width * 4)) {
        std::fprintf(stderr, "coursemap: cannot draw %s\n", argv[1]);
        return 1;
    }
    return 0;
}
