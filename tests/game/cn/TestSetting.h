#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// A setting that a test program takes from its environment (ctest sets it). Without it the
// test fails with a message naming the variable, instead of running on a missing value.
inline void requireSetting(const char* name, std::string* value) {
    const char* v = std::getenv(name);
    ASSERT_TRUE(v && *v) << "the environment variable " << name << " is not set (ctest sets it; see tests/game/cn/CMakeLists.txt)";
    *value = v;
}
