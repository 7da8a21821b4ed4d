/*
 * Both methods write one line to stderr and return without output while enabled is false.
 */
#include "util/misc/Debug.h"

#include <cstdio>

void Debug::print(const std::string& message, const std::string& /*colour*/) {
    if (!enabled) return;
    std::fprintf(stderr, "%s%s\n", tracePrefix.c_str(), message.c_str());
}

void Debug::console(const std::string& message) {
    if (!enabled) return;
    std::fprintf(stderr, "%s\n", message.c_str());
}
