#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "platform/core/FreeMemory.h"

namespace {

// Resident size in MB, from /proc/self/statm. Read without allocating: a block the measure
// left behind could sit at the top of the pool being measured and keep it from shrinking.
double residentMegabytes() {
    char text[128] = {};
    int fd = open("/proc/self/statm", O_RDONLY);
    if (fd < 0) return 0;
    ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    long pages = 0, resident = 0;
    if (n <= 0 || std::sscanf(text, "%ld %ld", &pages, &resident) != 2) return 0;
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

TEST(FreeMemory, AWorkerThreadsFreedPoolGoesBackAfterLargeBlocksWereFreed) {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "only the GNU C library's own allocator is given back this way";
#endif
    plat::FreeMemory::returnPromptly(); // as the application does at start-up
    // A large decoded picture freed: left to itself, the allocator would now keep up to 64 MB
    // free at the top of every thread's pool.
    {
        std::unique_ptr<char[]> picture(new char[24 << 20]);
        for (int j = 0; j < (24 << 20); j += 4096) picture[j] = 1;
    }
    double before = 0, after = 0;
    std::thread worker([&] {
        std::vector<std::unique_ptr<char[]>> blocks(40 * 256);
        for (size_t i = 0; i < blocks.size(); ++i) {
            blocks[i].reset(new char[4000]);
            for (int j = 0; j < 4000; j += 512) blocks[i][j] = static_cast<char>(i + j);
        }
        before = residentMegabytes();
        blocks.clear();
        after = residentMegabytes();
    });
    worker.join();
    EXPECT_LT(after, before - 24) << "before " << before << " MB, after " << after << " MB";
}

} // namespace
