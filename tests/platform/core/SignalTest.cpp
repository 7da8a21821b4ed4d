#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/Signal.h"

TEST(Signal, SlotsChangedDuringAnEmit) {
    plat::Signal<int> sig;
    std::vector<int> calls;
    uint64_t second = 0;
    sig.connect([&](int v) {
        calls.push_back(1 * 100 + v);
        sig.disconnect(second);                                 // removed: not called in this emit
        sig.connect([&](int w) { calls.push_back(300 + w); }); // added: waits for the next emit
    });
    second = sig.connect([&](int v) { calls.push_back(200 + v); });
    sig.emit(1);
    EXPECT_EQ(calls, (std::vector<int>{101}));
    calls.clear();
    sig.emit(2);
    EXPECT_EQ(calls, (std::vector<int>{102, 302}));
}

TEST(Signal, ScopedConnectionOutlivingItsSignalIsHarmless) {
    plat::Connection c;
    int n = 0;
    {
        plat::Signal<> sig;
        c = sig.scoped([&] { ++n; });
        sig.emit();
    }
    c.reset(); // the signal is gone
    EXPECT_EQ(n, 1);
}

TEST(Signal, SignalDestroyedByItsOwnSlot) {
    auto sig = std::make_unique<plat::Signal<>>();
    int after = 0;
    sig->connect([&] { sig.reset(); });
    sig->connect([&] { ++after; }); // still called: the emit holds its own copy
    sig->emit();
    EXPECT_EQ(after, 1);
}
