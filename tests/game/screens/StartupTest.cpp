/*
 * Runs the whole start-up against a folder of real files and checks what the player would end up
 * with. One test seeds the profile's sound and music switches, starts with and without the mute
 * flag, and compares the audio state with the stored values. The other damages one asset at a time
 * and expects the start to stop with a visible message. Profile, audio, course and asset state is
 * shared statically, so each round has to rebuild or reset it before starting again.
 */
#include "StartupFixture.h"

#include <fstream>

#include "platform/display/TextField.h"

// The start-up chain from the facade's callback to the main menu, over files in a folder.
class StartupTest : public StartupFixture {
protected:
    // Profile switches as the player left them.
    void storeSwitches(const char* sound, const char* music) {
        // A short-lived store on the folder used by the start: it is saved and destroyed on
        // return, before the start under test opens its own.
        Persistent p((dir / "torvex").string(), &scheduler);
        auto& profile = Persistent::getPlayerProfile();
        for (auto [key, value] : {std::pair{"sound_muted", sound}, std::pair{"music_muted", music}}) {
            // A null switch removes the key, so the start meets a profile in which the player
            // never chose.
            if (value)
                profile.setValue(key, value);
            else
                profile.removeValue(key);
        }
        Persistent::saveConfig();
    }
};

// With mute set, stored "f" and "f" turn into "t" and both channels are off. Without it, a stored
// "t" stays muted and a missing key becomes "f", so the flag can silence but never turn sound back
// on.
TEST_F(StartupTest, MuteFlagOnlyEverSwitchesOff) {
    struct Case {
        const char* sound;
        const char* music;
        bool mute;
        bool soundOn, musicOn;
    };
    const Case cases[] = {{"f", "t", false, true, false}, {nullptr, nullptr, false, true, true},
                          {"f", "f", true, false, false}, {"t", "f", false, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.sound ? c.sound : "-") << (c.music ? c.music : "-") << c.mute);
        storeSwitches(c.sound, c.music);
        AudioHub::resetForTests();
        stage->removeChildren();
        root = std::make_shared<TorvexBrovik>();
        stage->addChild(root);
        TorvexBrovik::resetForTests();
        done = false;
        ASSERT_TRUE(start(c.mute));
        EXPECT_EQ(root->startupError(), "");
        EXPECT_EQ(TorvexBrovik::state(), TorvexBrovik::MENU_OPTION_MAIN);
        EXPECT_EQ(AudioHub::soundEnabled(), c.soundOn);
        EXPECT_EQ(AudioHub::musicEnabled(), c.musicOn);
        EXPECT_EQ(Persistent::getPlayerProfile().getString("sound_muted"), c.soundOn ? "f" : "t");
        EXPECT_EQ(Persistent::getPlayerProfile().getString("music_muted"), c.musicOn ? "f" : "t");
        EXPECT_EQ(Localization::getTranslation("caption_level"), "Courses");
        stage->removeChildren();
        root.reset();
        LevelData::resetForTests();
        AssetsZipDispenser::resetForTests();
    }
}

TEST_F(StartupTest, BrokenFileOfTheChainIsShownAndStopsTheStart) {
    struct Case {
        const char* file;
        std::string content; // empty: the file is missing
    };
    const Case cases[] = {{"gfx.zip", ""}, {"gfx.zip", "not a zip"}, {"level_config.xml", ""},
                          {"level_config.xml", "<levels><level"}, {"copy_cn.xml", ""}, {"copy_cn.xml", "<text>"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " [" + c.content + "]");
        const auto path = assets / c.file;
        std::string keep;
        {
            // The inner block closes the stream before the file is removed or overwritten.
            std::ifstream in(path, std::ios::binary);
            keep.assign(std::istreambuf_iterator<char>(in), {});
        }
        if (c.content.empty())
            std::filesystem::remove(path);
        else
            write(path, c.content);
        newRoot();
        ASSERT_TRUE(start(false));
        EXPECT_NE(root->startupError().find(std::string("assets/") + c.file), std::string::npos) << root->startupError();
        // An empty state and no UI layer show that the chain stopped before the menu was built.
        EXPECT_EQ(TorvexBrovik::state(), "");
        EXPECT_FALSE(TorvexBrovik::uiLayer());
        // The message is on the start picture.
        bool shown = false;
        for (const auto& child : root->children())
            if (auto tf = std::dynamic_pointer_cast<plat::TextField>(child); tf && tf->text() == root->startupError())
                shown = tf->visible();
        EXPECT_TRUE(shown);
        // Puts the original bytes back, so the next case fails on its own file and not on this
        // one.
        write(path, keep);
    }
}
