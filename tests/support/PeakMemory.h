#pragma once
// How much memory a piece of work takes at its peak, measured in a child process so that
// earlier work of the test cannot hide it: the growth of the child's peak resident size
// (getrusage's maxrss) over the work, in kilobytes.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

class PeakMemory {
public:
    // The growth in KB, or -1 when the child could not run or died.
    static long growthKb(const std::function<void()>& work) {
        int fds[2];
        if (::pipe(fds) != 0) return -1;
        const pid_t pid = ::fork();
        if (pid < 0) return -1;
        if (pid == 0) {
            ::close(fds[0]);
            rusage before{}, after{};
            ::getrusage(RUSAGE_SELF, &before);
            work();
            ::getrusage(RUSAGE_SELF, &after);
            const long growth = after.ru_maxrss - before.ru_maxrss;
            (void)!::write(fds[1], &growth, sizeof growth);
            _exit(0);
        }
        ::close(fds[1]);
        long growth = -1;
        if (::read(fds[0], &growth, sizeof growth) != static_cast<ssize_t>(sizeof growth)) growth = -1;
        ::close(fds[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? growth : -1;
    }
};
