/*
 * Checks the static table of held keys, driven by key and activation signals that belong to the
 * fixture. Key has to be initialized with both signals before it is asked anything, and it stays
 * bound to the first pair until it is reset. The reset in TearDown runs while the signals still
 * exist.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/InputEvents.h"
#include "platform/core/Signal.h"
#include "util/misc/Key.h"

namespace {

class KeyTest : public ::testing::Test {
protected:
    void SetUp() override { Key::resetForTests(); }
    void TearDown() override { Key::resetForTests(); }
    void press(int code, bool down) { keys.emit(plat::KeyEvent{code, down}); }
    plat::Signal<const plat::KeyEvent&> keys;
    plat::Signal<bool> activation;
};

TEST_F(KeyTest, ThrowsBeforeInitialize) {
    // Caught by hand because the message is checked as well as the type.
    try {
        Key::isDown(Key::UP);
        ADD_FAILURE() << "no throw";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Key class has yet been initialized.");
    }
}

// A repeated press is held only once, so a single release clears it, and releasing a key that was
// never down changes nothing. The text lists each held code followed by a comma: with W released,
// UP leaves "38,".
TEST_F(KeyTest, FollowsPressesAndReleases) {
    Key::initialize(keys, activation);
    press(Key::W, true);
    press(Key::UP, true);
    press(Key::UP, true); // repeat
    press(Key::W, false);
    EXPECT_TRUE(Key::isDown(38));
    EXPECT_FALSE(Key::isDown(87));
    EXPECT_EQ(Key::getKeysDownString(), "38,");
    press(Key::UP, false);
    press(Key::DOWN, false); // never pressed
    EXPECT_EQ(Key::getKeysDownString(), "");
}

// A release may go unseen while the window is inactive, so held keys are dropped on losing focus
// and again on regaining it.
TEST_F(KeyTest, FocusChangeInEitherDirectionClearsHeldKeys) {
    Key::initialize(keys, activation);
    for (bool active : {false, true}) {
        press(Key::D, true);
        activation.emit(active);
        EXPECT_FALSE(Key::isDown(Key::D)) << active;
    }
}

TEST_F(KeyTest, SecondInitializeIsIgnored) {
    plat::Signal<const plat::KeyEvent&> otherKeys;
    plat::Signal<bool> otherActivation;
    Key::initialize(keys, activation);
    Key::initialize(otherKeys, otherActivation);
    otherKeys.emit(plat::KeyEvent{Key::A, true});
    EXPECT_FALSE(Key::isDown(Key::A));
    press(Key::A, true);
    EXPECT_TRUE(Key::isDown(Key::A));
}

} // namespace
