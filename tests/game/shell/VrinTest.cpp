/*
 * Tests the Vrin facade: the sales channel, questions about the platform, the server clock,
 * start-up, the one-second tick and sound in the background. The facade is static state shared by
 * all tests, so the fixture resets it before and after each one and points its storage at a
 * temporary folder. Tests with an application run headless and move time by hand, with start-up
 * finishing on a dispatch after Init.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "TempDir.h"
#include "cn/Quenzel/RecoverObserver.h"
#include "cn/Quenzel/Vrin.h"
#include "platform/core/Application.h"
#include "platform/core/Clock.h"

namespace {

class VrinTest : public ::testing::Test {
protected:
    void SetUp() override {
        Vrin::resetForTests();
        Vrin::setStorageFolder(dir.path());
    }
    void TearDown() override { Vrin::resetForTests(); }
    TempDir dir;
};

// Ids must match exactly, including case and trailing spaces. A refused id throws and leaves the
// earlier channel in place.
TEST_F(VrinTest, ChannelAcceptsOnlyKnownIds) {
    EXPECT_FALSE(Vrin::activeGateway().has_value());
    Vrin::setActiveGateway("GOOGLE");
    Vrin::setActiveGateway("APPStore"); // not named in the refusal, accepted all the same
    EXPECT_EQ(Vrin::activeGateway(), "APPStore");
    for (const char* bad : {"google", "", "APPSTORE", "CMCC "}) {
        try {
            Vrin::setActiveGateway(bad);
            ADD_FAILURE() << "accepted " << bad;
        } catch (const std::invalid_argument& e) {
            // The message quotes the refused id between a full-width colon and comma, so even the
            // empty id can be checked.
            EXPECT_NE(std::string(e.what()).find(std::string("：") + bad + "，"), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(Vrin::activeGateway(), "APPStore");
}

// On desktop names IsChinese is true whatever the languages say. On mobile the list counts: en-US
// ahead of zh-CN gives false, zh-Hans gives true and an empty list gives false.
TEST_F(VrinTest, PlatformQueries) {
    struct Case {
        const char* platform;
        std::optional<std::vector<std::string>> languages;
        bool ios, android, chinese;
        const char* device;
    } cases[] = {
        {"Linux", std::vector<std::string>{"en"}, false, false, true, ""},
        {"Windows 10", std::nullopt, false, false, true, "WIN"},
        {"Adobe Macintosh", std::nullopt, false, false, true, "MAC"},
        {"Android Linux", std::vector<std::string>{"en-US", "zh-CN"}, false, true, false, "AND"},
        {"Android Linux", std::vector<std::string>{"zh-Hans"}, false, true, true, "AND"},
        {"Adobe iOS", std::vector<std::string>{}, true, false, false, "IOS"},
        {"android", std::nullopt, false, false, true, ""}, // case matters
    };
    for (const Case& c : cases) {
        Vrin::setPlatformName(c.platform);
        Vrin::setPreferredLanguages(c.languages);
        EXPECT_EQ(Vrin::IsIOS(), c.ios) << c.platform;
        EXPECT_EQ(Vrin::IsAndroid(), c.android) << c.platform;
        EXPECT_EQ(Vrin::isSupported(), c.ios || c.android) << c.platform;
        EXPECT_EQ(Vrin::IsChinese(), c.chinese) << c.platform;
        EXPECT_EQ(Vrin::DeviceType(), c.device) << c.platform;
    }
}

// Before the anchor the time is the device's, 1000000 + 5000. Afterwards it is the anchor plus the
// timer's progress, 2000000000000 + 10000, so changing the device clock cannot move it. Anchoring
// with no value goes back to the device clock.
TEST_F(VrinTest, ServerTimeFollowsDeviceClockUntilAnchoredThenTheTimer) {
    plat::ManualClock clock(5000, 1'000'000);
    Vrin::setClock(&clock);
    EXPECT_EQ(Vrin::serverTime(), 1'005'000);
    Vrin::anchorServerTime(2'000'000'000'000.0);
    clock.advance(10000);
    clock.shiftEpoch(-999'999); // the device clock changes; the server clock does not care
    EXPECT_EQ(Vrin::serverTime(), 2'000'000'010'000.0);
    Vrin::anchorServerTime(std::nullopt); // a reply without a time: the device clock
    EXPECT_EQ(Vrin::serverTime(), static_cast<double>(clock.epochMs()));
}

// An empty callback is refused by an exception from Init itself, not at the later hand-over.
TEST_F(VrinTest, InitNeedsACallback) {
    plat::Options options;
    options.headless = true;
    plat::Application app(options);
    try {
        Vrin::instance().Init(&app, nullptr);
        ADD_FAILURE() << "no throw";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "初始化回调函数不能为空！");
    }
}

// The silent start hands over right after the channel file.
TEST_F(VrinTest, SilentInitCallsBackOnceOnALaterFrameUnmutedThenTicksEverySecond) {
    plat::Options options;
    options.headless = true;
    plat::Application app(options);
    // The cast relies on a headless application running on a manual clock.
    auto& clock = static_cast<plat::ManualClock&>(app.clock());
    int calls = 0;
    bool muted = true;
    Vrin::instance().Init(
        &app,
        [&](bool mute) {
            ++calls;
            muted = mute;
        },
        {}, 800, 480, /*silent=*/true);
    EXPECT_EQ(calls, 0);
    app.scheduler().dispatch();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(muted);

    double gas = 50;
    int ticks = 0;
    // A tank at 50 is not full, so each tick yields one countdown text, and counting texts counts
    // ticks.
    RecoverObserver observer([&] { return gas; }, [&](double v) { gas = v; }, "Gas", 100, 1,
                             [&](const std::string&) { ++ticks; }, nullptr);
    Vrin::addRecoverObserver(&observer);
    for (int s = 0; s < 3; ++s) {
        clock.advance(1000);
        app.scheduler().dispatch();
    }
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(calls, 1);
    Vrin::resetForTests(); // the tick goes with the facade, before the application
}

// The first signal comes before Init and must give no volume. Of the four later ones just the
// changes count, so the sink sees 0 and then 1.
TEST_F(VrinTest, BackgroundSilencesSoundAndReturnReadsTheClockAgain) {
    plat::Options options;
    options.headless = true;
    plat::Application app(options);
    auto& clock = static_cast<plat::ManualClock&>(app.clock());
    std::vector<float> volumes;
    Vrin::setGlobalVolumeSink([&](float v) { volumes.push_back(v); });
    app.activation.emit(false); // before the start-up has ended: left alone
    Vrin::instance().Init(&app, [](bool) {}, {}, 800, 480, /*silent=*/true);
    app.scheduler().dispatch();
    // The anchor lies far from the device clock, so the last time check shows that the return to
    // the foreground dropped it.
    Vrin::anchorServerTime(5e12);
    for (bool active : {false, false, true, true}) app.activation.emit(active);
    EXPECT_EQ(volumes, (std::vector<float>{0, 1}));
    EXPECT_EQ(Vrin::serverTime(), static_cast<double>(clock.epochMs()));
    Vrin::resetForTests();
}

// Passes as long as the calls return without throwing or crashing.
TEST_F(VrinTest, AdsAndMoreGamesDoNothingOnADesktop) {
    Vrin::setPlatformName("Linux");
    Vrin::instance().ShowAd(true, "top", "fullscreen");
    Vrin::instance().ShowMoreGame();
    SUCCEED();
}

} // namespace
