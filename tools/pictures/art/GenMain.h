#pragma once
// The entry point every picture generator shares: `gen OUTDIR name...` writes OUTDIR/name.png for each
// requested name, and fails on a name the generator does not know.
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <map>
#include <string>

namespace art {

using Painter = std::function<void(const std::string& path)>;

inline int runGenerators(int argc, char** argv, const std::map<std::string, Painter>& painters) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))
        return std::printf("usage: %s OUTDIR NAME...\n", argv[0]), 0;
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTDIR NAME...\n", argv[0]);
        return 2;
    }
    std::string dir = argv[1];
    for (int i = 2; i < argc; ++i) {
        auto it = painters.find(argv[i]);
        if (it == painters.end()) {
            std::fprintf(stderr, "%s: no picture named %s\n", argv[0], argv[i]);
            return 1;
        }
        try {
            it->second(dir + "/" + argv[i] + ".png");
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: %s: %s\n", argv[0], argv[i], e.what());
            return 1;
        }
    }
    return 0;
}

} // namespace art
