#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/core/FreeMemory.h"

namespace {

// Resident size in MB, from /proc/self/statm.
double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

TEST(FreeMemory, GivesFreedBlocksBackToTheSystem) {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "only the GNU C library's own allocator is given back this way";
#endif
    // 64 MB in small blocks, touched, then freed but for the last one, which keeps the
    // allocator from shrinking its heap on its own.
    std::vector<std::unique_ptr<char[]>> blocks;
    for (int i = 0; i < 64 * 256; ++i) {
        blocks.emplace_back(new char[4000]);
        for (int j = 0; j < 4000; j += 512) blocks.back()[j] = static_cast<char>(i + j);
    }
    auto pin = std::move(blocks.back());
    blocks.clear();
    const double before = residentMegabytes();
    plat::FreeMemory::giveBack();
    const double after = residentMegabytes();
    EXPECT_LT(after, before - 32) << "before " << before << " MB, after " << after << " MB";
}

} // namespace
