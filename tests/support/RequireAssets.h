#pragma once
#include <gtest/gtest.h>

// For tests that read the generated assets (course zips, gfx.zip, the ghost file). A build that
// makes them, or is given another build's, must have them: their absence fails the test. Only a
// build told to make none (TORVEX_BUILD_ASSETS off, no TORVEX_PREBUILT_ASSETS) skips it.
// Use it where FAIL() may stand: in a test body, SetUp or another function returning void.
#ifdef TORVEX_ASSETS_EXPECTED
#define TORVEX_REQUIRE_ASSETS(why) FAIL() << "the generated assets are missing: " << why
#else
#define TORVEX_REQUIRE_ASSETS(why) GTEST_SKIP() << "assets not built: " << why
#endif
