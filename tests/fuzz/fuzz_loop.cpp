// Feeds hostile variants of our own files to the game's readers for a bounded time.
//   fuzz_loop [--seconds N] [--target NAME]... [--regressions DIR] [--crashes DIR] [--seed N]
// First every kept regression case (DIR/<target>/*) and every seed runs, then mutated inputs
// until the time is spent, shared among the targets. An input that crashes, aborts, throws
// or hangs is written to the crashes folder (<target>-<kind>.bin) and the program fails;
// copy it into the regression folder once the fault is mended. The mutations follow the
// seed: one from the clock unless --seed gives it, printed at the start and named with every
// failure, so that a failing run can be repeated. A target without seed inputs fails.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "FuzzTargets.h"
#include "Mutator.h"
#include "TempDir.h"
#include "TestFiles.h"
#include "util/misc/Debug.h"

namespace fs = std::filesystem;

extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace {

// What the signal handlers need, set before each input runs.
const std::string* g_input = nullptr;
char g_reproduce[256]; // how to repeat the failing input
char g_crashPath[4096];
char g_hangPath[4096];
constexpr unsigned HANG_SECONDS = 20;

void saveInput(const char* path) {
    if (!g_input) return;
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    const char* p = g_input->data();
    size_t left = g_input->size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n <= 0) break;
        p += n;
        left -= static_cast<size_t>(n);
    }
    ::close(fd);
    const char note[] = "fuzz_loop: the failing input is kept as ";
    (void)!::write(2, note, sizeof note - 1);
    (void)!::write(2, path, std::strlen(path));
    (void)!::write(2, "\n", 1);
    (void)!::write(2, g_reproduce, std::strlen(g_reproduce));
}

void onCrash(int sig) {
    saveInput(g_crashPath);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void onHang(int) {
    saveInput(g_hangPath);
    _exit(3);
}

void onSanitizerDeath() { saveInput(g_crashPath); }

void setPaths(const std::string& crashes, const std::string& target) {
    std::snprintf(g_crashPath, sizeof g_crashPath, "%s/%s-crash.bin", crashes.c_str(), target.c_str());
    std::snprintf(g_hangPath, sizeof g_hangPath, "%s/%s-hang.bin", crashes.c_str(), target.c_str());
}

// Runs one input; false (with the input saved) when it throws.
bool runOne(const FuzzTarget& t, const std::string& input) {
    g_input = &input;
    alarm(HANG_SECONDS);
    bool ok = true;
    try {
        t.run(input);
    } catch (const std::exception& e) {
        std::cerr << "fuzz_loop: " << t.name << " threw: " << e.what() << "\n";
        ok = false;
    } catch (...) {
        std::cerr << "fuzz_loop: " << t.name << " threw\n";
        ok = false;
    }
    alarm(0);
    if (!ok) saveInput(g_crashPath);
    g_input = nullptr;
    return ok;
}

const char* envOr(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

} // namespace

int main(int argc, char** argv) {
    double seconds = 30;
    unsigned long long seed = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count() % 1000000000ull;
    std::vector<std::string> only;
    std::string regressions, crashes = "fuzz-crashes";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--seconds" && hasValue) seconds = std::atof(argv[++i]);
        else if (a == "--seed" && hasValue) {
            const std::string v = argv[++i];
            char* end = nullptr;
            errno = 0;
            seed = std::strtoull(v.c_str(), &end, 10);
            if (v.empty() || !std::isdigit(static_cast<unsigned char>(v[0])) || *end != '\0' || errno == ERANGE) {
                std::cerr << "fuzz_loop: --seed needs a whole number from 0\n";
                return 2;
            }
        }
        else if (a == "--target" && hasValue) only.push_back(argv[++i]);
        else if (a == "--regressions" && hasValue) regressions = argv[++i];
        else if (a == "--crashes" && hasValue) crashes = argv[++i];
        else if (a == "--help" || a == "-h") {
            std::cout << "usage: fuzz_loop [--seconds N] [--target NAME]... [--regressions DIR] [--crashes DIR] [--seed N]\n";
            return 0;
        } else {
            std::cerr << "fuzz_loop: unknown argument " << a << "\n";
            return 2;
        }
    }
    Debug::enabled = false;
    const std::string assetDir = envOr("TORVEX_ASSET_DIR", "assets");
    const std::string sourceDir = envOr("TORVEX_SOURCE_DIR", ".");
    const TempDir work("fuzz");
    if (work.path().empty()) {
        std::cerr << "fuzz_loop: cannot make a scratch folder\n";
        return 2;
    }
    std::error_code ec;
    fs::create_directories(crashes, ec);

    // The crash handler runs on a stack of its own, so that a stack overflow keeps its input too.
    static std::vector<char> handlerStack(1 << 16);
    stack_t alt{};
    alt.ss_sp = handlerStack.data();
    alt.ss_size = handlerStack.size();
    sigaltstack(&alt, nullptr);
    for (int sig : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL}) {
        struct sigaction sa {};
        sa.sa_handler = onCrash;
        sa.sa_flags = SA_ONSTACK;
        sigemptyset(&sa.sa_mask);
        sigaction(sig, &sa, nullptr);
    }
    std::signal(SIGALRM, onHang);
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(onSanitizerDeath);

    std::cout << "fuzz_loop: seed " << seed << " (repeat with --seed " << seed << ")" << std::endl;
    std::vector<FuzzTarget> targets = makeFuzzTargets(assetDir, sourceDir, work.path());
    for (const std::string& name : only)
        if (std::none_of(targets.begin(), targets.end(), [&](const FuzzTarget& t) { return t.name == name; })) {
            std::cerr << "fuzz_loop: no target named " << name << "\n";
            return 2;
        }
    if (!only.empty()) std::erase_if(targets, [&](const FuzzTarget& t) { return std::find(only.begin(), only.end(), t.name) == only.end(); });
    int failures = 0;
    const double share = targets.empty() ? 0 : seconds / static_cast<double>(targets.size());
    for (FuzzTarget& t : targets) {
        setPaths(crashes, t.name);
        std::snprintf(g_reproduce, sizeof g_reproduce, "fuzz_loop: repeat with --seed %llu --target %s\n", seed, t.name.c_str());
        size_t runs = 0, kept = 0;
        // Every fault found so far, then the seeds as they are.
        if (!regressions.empty()) {
            std::vector<fs::path> cases;
            for (const auto& e : fs::directory_iterator(fs::path(regressions) / t.name, ec))
                if (e.is_regular_file()) cases.push_back(e.path());
            std::sort(cases.begin(), cases.end());
            for (const fs::path& c : cases) {
                ++kept;
                if (!runOne(t, TestFiles::read(c))) ++failures;
            }
        }
        for (const std::string& s : t.seeds) {
            ++runs;
            if (!runOne(t, s)) ++failures;
        }
        // Without seeds a target would pass without ever running.
        if (t.seeds.empty()) {
            std::cerr << "fuzz_loop: " << t.name << " has no seeds (are the assets built?)\n";
            ++failures;
            continue;
        }
        Mutator mutator(seed ^ std::hash<std::string>{}(t.name));
        const auto start = std::chrono::steady_clock::now();
        const auto until = start + std::chrono::duration<double>(share);
        std::mt19937_64 pick(seed);
        while (std::chrono::steady_clock::now() < until) {
            const std::string& a = t.seeds[pick() % t.seeds.size()];
            const std::string& b = t.seeds[pick() % t.seeds.size()];
            ++runs;
            if (!runOne(t, mutator.mutate(a, b))) ++failures;
        }
        std::cout << "fuzz_loop: " << t.name << ": " << kept << " kept cases, " << runs << " inputs, " << t.seeds.size()
                  << " seeds" << std::endl;
    }
    if (failures) std::cerr << "fuzz_loop: " << failures << " failures with seed " << seed << " (repeat with --seed " << seed << ")\n";
    return failures ? 1 : 0;
}
