/*
 * Plays the game's sounds through a real mixer and checks what comes out, with no audio device or
 * sound file involved. Test sounds hold one constant level, so a rendered sample divided by that
 * level is the gain that reached the speaker. The base fixture sets up a manual clock and the
 * mixer, then the hub is reset and initialised on top, with its random numbers taken from a plain
 * variable. The engine tests replace the constant level with a ramp, which shows which sample
 * frame was read. The last group drives the channel managers directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "AudioHub.h"
#include "LoaderFixture.h"
#include "util/misc/AudioManagerV2.h"
#include "util/misc/EmbeddedSounds.h"

namespace {

// Every sound is a constant level, so the mixer's output shows who plays and how loud.
constexpr float kLevel = 0.5f;

// Stereo samples are interleaved, so a sound of n frames needs 2n floats; 44100 frames outlast the
// few hundred that a test usually renders.
plat::SoundPtr constantSound(size_t frames, float level = kLevel) {
    return plat::Sound::fromFrames(std::vector<float>(frames * 2, level));
}

class AudioHubTest : public LoaderFixture {
protected:
    // The opener and the effects must be in place before init(), so that whatever the hub opens
    // from then on is answered here. Both lambdas capture this, which lets a test change sounds or
    // r later and have the next call see it.
    AudioHubTest() {
        AudioHub::resetForTests();
        EmbeddedSounds::resetForTests();
        GameServices::setSoundOpener([this](const std::string& path, bool stream, std::string* error) -> plat::SoundPtr {
            opened.push_back(path);
            // The map goes first, so a test can swap in its own sample. The stream flag matters in
            // the next line: "assets/sfx/" also begins with "assets/s", and without the flag a
            // missing effect would get a sound instead of an error.
            if (sounds.count(path)) return sounds[path];
            if (stream && path.rfind("assets/s", 0) == 0) return constantSound(44100);
            if (error) *error = "no such sound";
            return nullptr;
        });
        for (const char* n : {"sfxDustScratch", "sfxDustPoff", "sfxExplosion", "sfxBlip1", "sfxBlip2"})
            sounds[std::string("assets/sfx/") + n + ".wav"] = constantSound(44100);
        AudioHub::setRandom([this] { return r; });
        AudioHub::init();
    }
    // Runs before sounds, opened and r are destroyed and before the base class resets
    // GameServices, so the hub is reset while everything its lambdas refer to still exists.
    ~AudioHubTest() override {
        AudioHub::resetForTests();
        EmbeddedSounds::resetForTests();
    }

    // Mixer output of the next frames, after the main-thread pump: (left, right) of the last one.
    std::pair<float, float> level(size_t frames = 512) {
        // Pumping comes first, so the rendered block reflects the calls made just before. An end
        // reached inside this block is therefore handled only by the next pump. The frame count
        // must be at least 1, because the last pair is read back.
        mixer->pump();
        std::vector<float> out(frames * 2);
        mixer->render(out.data(), frames);
        return {out[frames * 2 - 2], out[frames * 2 - 1]};
    }
    // A frame of the app: clock, timers, tweens, then the mixer's pump.
    void appFrame(double ms = 33) {
        frame(ms);
        mixer->pump();
    }

    std::map<std::string, plat::SoundPtr> sounds;
    std::vector<std::string> opened;
    // Stands for the hub's random number; tests set it before the call that draws it.
    double r = 0;
};

TEST_F(AudioHubTest, CountDownBlips) {
    struct Case {
        int n;
        const char* sound;
        float left, right; // volume x pan law x level
    };
    const Case cases[] = {
        {3, "sfxBlip2", 0.4f * kLevel, 0.4f * 0.5f * kLevel},
        {1, "sfxBlip2", 0.4f * kLevel, 0.4f * 0.5f * kLevel},
        {0, "sfxBlip1", 0.5f * 0.5f * kLevel, 0.5f * kLevel},
        {-1, "sfxBlip1", 0.5f * 0.5f * kLevel, 0.5f * kLevel},
    };
    // For 3 the left side is 0.4 x 0.5 = 0.2 and the right half of that, 0.1; for 0 the right side
    // is the louder one, 0.25 against 0.125. So the blips before zero lean left, and those from
    // zero on lean right.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        opened.clear();
        AudioHub::playCountDown(c.n);
        auto [l, rt] = level();
        EXPECT_NEAR(l, c.left, 1e-4);
        EXPECT_NEAR(rt, c.right, 1e-4);
        EXPECT_EQ(AudioManagerV2::getManagerSfx()->getNumActiveChannels(), 1);
        // Clears the blip, so that the count of 1 and the levels of the next case are not mixed
        // with this one.
        AudioHub::stopGameSounds();
    }
}

TEST_F(AudioHubTest, EffectsOffPlayNothingNowOrLater) {
    AudioHub::setSoundEnabled(false);
    AudioHub::playExplosion();
    AudioHub::playCountDown(2);
    AudioHub::playCarHitFloor();
    EXPECT_EQ(AudioManagerV2::getManagerSfx()->getNumActiveChannels(), 0);
    // Turning effects on again must not bring back the three dropped calls, so the output has to
    // be exactly zero and no tolerance is given.
    AudioHub::setSoundEnabled(true);
    auto [l, rt] = level();
    EXPECT_EQ(l, 0.0f);
    EXPECT_EQ(rt, 0.0f);
}

TEST_F(AudioHubTest, ExplosionVolumeFollowsTheRandomPart) {
    r = 0.5;
    AudioHub::playExplosion();
    // The volume is 0.35 plus up to 0.2 by chance: with r = 0.5 it is 0.45, and at level 0.5 the
    // mixer gives 0.225.
    EXPECT_NEAR(level().first, (0.35f + 0.5f * 0.2f) * kLevel, 1e-4);
}

TEST_F(AudioHubTest, LandingPuffsAreSpacedMoreThan100ms) {
    struct Case {
        double gap;
        int plays;
    };
    for (Case c : {Case{100, 1}, Case{101, 2}}) {
        SCOPED_TRACE(c.gap);
        AudioHub::stopGameSounds();
        // Moves well past the previous case's puff, which would otherwise be close enough to
        // suppress the first one here. The limit is exclusive: a gap of exactly 100 ms still plays
        // one puff, 101 ms plays two.
        clock.advance(1000);
        AudioHub::playCarHitFloor();
        clock.advance(c.gap);
        AudioHub::playCarHitFloor();
        EXPECT_EQ(AudioManagerV2::getManagerSfx()->getNumActiveChannels(), c.plays);
    }
}

TEST_F(AudioHubTest, DustLoopIsSilencedAndComesBackAtItsStartingVolume) {
    AudioHub::playDustFriction(true, 0.3);
    plat::ChannelPtr dust = AudioHub::soundMapChannel("dust");
    ASSERT_NE(dust, nullptr);
    EXPECT_NEAR(level().first, 0.3f * kLevel, 1e-4);

    AudioHub::playDustFriction(true, 0.5); // same loop, new volume
    EXPECT_EQ(AudioHub::soundMapChannel("dust"), dust);
    EXPECT_NEAR(level().first, 0.5f * kLevel, 1e-4);

    AudioHub::setSoundEnabled(false);
    AudioHub::playDustFriction(true, 0.8); // ignored while off: the loop keeps running, silent
    EXPECT_TRUE(dust->playing());
    EXPECT_EQ(level().first, 0.0f);

    AudioHub::setSoundEnabled(true);
    // The loop returns at 0.3, the volume it was started with, and not at the later 0.5 or the
    // ignored 0.8.
    EXPECT_NEAR(level().first, 0.3f * kLevel, 1e-4);

    AudioHub::playDustFriction(false, 0);
    EXPECT_EQ(AudioHub::soundMapChannel("dust"), nullptr);
    EXPECT_TRUE(dust->stopped());
}

TEST_F(AudioHubTest, MusicOffStillStreamsAtVolumeZero) {
    r = 0.5; // track 4
    AudioHub::setMusicEnabled(false);
    AudioHub::playMusic();
    // Track numbers match r x 9 rounded down: 0.5 x 9 = 4.5 gives track 4. The file is opened even
    // with music off, so switching it on only has to raise the volume to 0.55.
    EXPECT_EQ(opened.back(), "assets/s4.mp3");
    ASSERT_NE(AudioHub::musicChannel(), nullptr);
    EXPECT_EQ(level().first, 0.0f);
    AudioHub::setMusicEnabled(true);
    EXPECT_NEAR(level().first, 0.55f * kLevel, 1e-4);
}

TEST_F(AudioHubTest, TrackChoiceCoversAllNine) {
    // Both ends of the range are covered: 0.999 x 9 = 8.99 still gives 8, the last track, and 0.34
    // x 9 = 3.06 gives 3.
    for (auto [rv, track] : {std::pair{0.0, "assets/s0.mp3"}, {0.999, "assets/s8.mp3"}, {0.34, "assets/s3.mp3"}}) {
        r = rv;
        AudioHub::playMusic();
        EXPECT_EQ(opened.back(), track);
    }
}

TEST_F(AudioHubTest, QuickMusicChangesFadeOutEveryEarlierTrack) {
    AudioHub::playMusic();
    plat::ChannelPtr first = AudioHub::musicChannel();
    appFrame();
    AudioHub::playMusic();
    plat::ChannelPtr second = AudioHub::musicChannel();
    // 100 ms is long enough for the fade to have begun and too short for it to end, so the third
    // track starts while the first is still audible.
    appFrame(100);
    EXPECT_LT(first->volume(), 0.55f); // fading
    EXPECT_GT(first->volume(), 0.0f);
    AudioHub::playMusic();
    plat::ChannelPtr third = AudioHub::musicChannel();
    // 15 frames of 33 ms make 495 ms, by which time both fades must be over. Each earlier track
    // needs its own fade; if a new one replaced the old, the first track would stay half faded and
    // keep its channel.
    for (int i = 0; i < 15; ++i) appFrame();
    EXPECT_TRUE(first->stopped());
    EXPECT_TRUE(second->stopped());
    EXPECT_TRUE(third->playing());
    EXPECT_NEAR(third->volume(), 0.55f, 1e-6);
    EXPECT_EQ(AudioManagerV2::getManagerMusic()->getNumActiveChannels(), 1);
}

TEST_F(AudioHubTest, EngineThrustAndVolume) {
    AudioHub::setThrust(1);
    // The target is 0.9 x the first argument + 0.1 x r. Thrust falls faster than it rises: here 1
    // - 0.4 x 1 = 0.6, and below 0.6 + 0.2 x (1 - 0.6) = 0.68. The second argument sets the
    // volume, 0 giving 0.1 and 2 giving 0.4.
    AudioHub::runEngine(0, 0); // target 0: falls by 0.4 of the way
    EXPECT_NEAR(AudioHub::thrust(), 0.6, 1e-12);
    ASSERT_NE(AudioHub::engineChannel(), nullptr);
    EXPECT_NEAR(AudioHub::engineChannel()->volume(), 0.1f, 1e-6);

    r = 1; // target 0.9 + 0.1 = 1: rises by 0.2 of the way
    AudioHub::runEngine(1, 2);
    EXPECT_NEAR(AudioHub::thrust(), 0.68, 1e-12);
    EXPECT_NEAR(AudioHub::engineChannel()->volume(), 0.4f, 1e-6);

    AudioHub::setSoundEnabled(false);
    EXPECT_EQ(AudioHub::engineChannel()->volume(), 0.0f);
    AudioHub::runEngine(1, 0.3);
    EXPECT_EQ(AudioHub::engineChannel()->volume(), 0.0f);
    AudioHub::setSoundEnabled(true);
    EXPECT_EQ(AudioHub::engineChannel()->volume(), 1.0f); // until the next runEngine
}

class EngineGeneratorTest : public AudioHubTest {
protected:
    // A sample whose frame k is (k + 1) / 64, so the output tells which frame was read.
    void useRamp(size_t frames) {
        std::vector<float> s;
        // Starting at 1/64 keeps frame 0 distinct from silence, which played() reports as -1.
        for (size_t k = 0; k < frames; ++k) s.insert(s.end(), 2, float(k + 1) / 64.0f);
        sounds["assets/sfx/sfxEngineLow.wav"] = plat::Sound::fromFrames(s);
    }
    // Sample frames behind the first n output frames, as the mixer plays them at volume 0.4.
    std::vector<int> played(size_t n) {
        mixer->pump();
        std::vector<float> out(n * 2);
        mixer->render(out.data(), n);
        std::vector<int> idx;
        // Undoes the volume and the ramp: frame 2 holds 3/64 and comes out as 0.01875, which gives
        // 3 and then 2. Rounding absorbs the float error. Calls that set another engine volume
        // than 0.4 would make these indices wrong.
        for (size_t i = 0; i < n; ++i) idx.push_back(int(std::lround(out[2 * i] / 0.4f * 64.0f)) - 1);
        return idx;
    }
};

TEST_F(EngineGeneratorTest, PlaybackSpeedFollowsTheThrust) {
    struct Case {
        size_t sampleFrames;
        double thrust;
        std::vector<int> frames;
    };
    // The lists fit a phase that grows by the thrust before each frame and skips one sample frame,
    // taking 1 away, when it is above 1. With thrust 0.5 it reads 0 at 0.5 and 1 at 1.0, then at
    // 1.5 skips 2 and reads 3. With 3.0 the first frame is already skipped, so reading starts at
    // 1.
    const std::vector<Case> cases = {
        {32, 0.0, {0, 1, 2, 3, 4, 5}},
        {32, 0.5, {0, 1, 3, 4, 6, 7, 9}},   // one skip every second frame: 1.5 times the speed
        {32, 1.0, {0, 2, 4, 6, 8}},         // twice the speed
        {32, 3.0, {1, 3, 5, 7, 9}},         // never more than twice
        {5, 0.0, {0, 1, 2, 3, 4, 0, 1}},    // an endless loop
        {5, 1.0, {0, 2, 4, 1, 3, 0, 2}},    // also when a skip crosses the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sampleFrames << " frames, thrust " << c.thrust);
        AudioHub::stopGameSounds();
        EmbeddedSounds::resetForTests();
        useRamp(c.sampleFrames);
        r = 0;
        AudioHub::setThrust(0);
        AudioHub::runEngine(0, 2); // thrust stays 0, volume 0.4
        // Set after runEngine, which moves the thrust towards its own target and would alter the
        // value under test. The phase is cleared as well, since a remainder would shift the first
        // skip.
        AudioHub::setThrust(c.thrust);
        AudioHub::setPitchPhase(0);
        std::vector<int> got = played(c.frames.size());
        EXPECT_EQ(got, c.frames);
    }
}

TEST_F(EngineGeneratorTest, HighThrustKeepsThePhaseGrowing) {
    useRamp(32);
    AudioHub::runEngine(0, 2);
    AudioHub::setThrust(1.5);
    AudioHub::setPitchPhase(0);
    played(1);
    // Each request answers 2048 frames, each adding 1.5 and taking away at most 1.
    EXPECT_GT(AudioHub::pitchPhase(), 2048 * 0.5);
}

TEST_F(EngineGeneratorTest, EveryRequestGetsExactly2048Frames) {
    // One sample is much shorter than a block and has to repeat within it, the other is longer and
    // has to be cut.
    for (size_t frames : {size_t(3), size_t(5000)}) {
        SCOPED_TRACE(frames);
        AudioHub::stopGameSounds();
        EmbeddedSounds::resetForTests();
        useRamp(frames);
        AudioHub::runEngine(0.5, 0.3);
        ASSERT_NE(AudioHub::engineSound(), nullptr);
        plat::SampleBlock block;
        AudioHub::engineSound()->sampleData.emit(block);
        EXPECT_EQ(block.frames(), 2048u);
    }
}

TEST_F(EngineGeneratorTest, MissingEngineSampleIsSilentButKeepsGoing) {
    // The fixture does not register this sample either; erasing it states the condition openly and
    // holds if that list grows.
    sounds.erase("assets/sfx/sfxEngineLow.wav");
    AudioHub::runEngine(1, 0.3);
    plat::SampleBlock block;
    AudioHub::engineSound()->sampleData.emit(block);
    EXPECT_EQ(block.frames(), 2048u);
    for (size_t i = 0; i < block.frames() * 2; ++i) ASSERT_EQ(block.data()[i], 0.0f);
}

TEST_F(EngineGeneratorTest, StopGameSoundsThenANewEngineWithTheOldThrust) {
    useRamp(32);
    r = 1;
    AudioHub::runEngine(1, 0.3);
    AudioHub::playDustFriction(true, 0.2);
    AudioHub::playMusic();
    plat::ChannelPtr engine = AudioHub::engineChannel();
    plat::ChannelPtr music = AudioHub::musicChannel();
    double thrust = AudioHub::thrust();

    AudioHub::stopGameSounds();
    EXPECT_TRUE(engine->stopped());
    EXPECT_FALSE(AudioHub::hasEngineSound());
    EXPECT_EQ(AudioHub::soundMapChannel("dust"), nullptr);
    EXPECT_EQ(AudioManagerV2::getManagerSfx()->getNumActiveChannels(), 0);
    EXPECT_TRUE(music->playing());
    // Stopping ends effects, dust and engine but leaves the music and the thrust value alone, so
    // the next engine goes on from the old thrust.
    EXPECT_EQ(AudioHub::thrust(), thrust);
    AudioHub::stopGameSounds(); // without an engine: nothing to stop

    r = 0;
    AudioHub::runEngine(thrust / 0.9, 0.3); // target = thrust: unchanged
    EXPECT_NEAR(AudioHub::thrust(), thrust, 1e-12);
    ASSERT_NE(AudioHub::engineChannel(), nullptr);
    EXPECT_NE(AudioHub::engineChannel(), engine);
    EXPECT_TRUE(AudioHub::engineChannel()->playing());
}

// The channel managers under the hub.
class AudioManagerV2Test : public AudioHubTest {};

TEST_F(AudioManagerV2Test, MultiplierKeepsEachChannelsRequestedTransform) {
    auto sfx = AudioManagerV2::getManagerSfx();
    sfx->applyVolumeMultiplier(0);
    plat::ChannelPtr ch = sfx->playSoundObject(constantSound(44100), 0.6, -0.25, 0);
    // The requested 0.6 has to be stored apart from the channel's volume: scaling the current 0 by
    // a multiplier of 1 would leave it silent for good.
    EXPECT_EQ(ch->volume(), 0.0f);
    sfx->applyVolumeMultiplier(1);
    EXPECT_NEAR(ch->volume(), 0.6f, 1e-6);
    EXPECT_NEAR(ch->pan(), -0.25f, 1e-6);
}

TEST_F(AudioManagerV2Test, EndedChannelsLeaveTheManager) {
    auto sfx = AudioManagerV2::getManagerSfx();
    sfx->playSoundObject(constantSound(100), 1, 0, 0);
    sfx->playSoundObject(constantSound(100000), 1, 0, 0);
    EXPECT_EQ(sfx->getNumActiveChannels(), 2);
    level(1024); // plays the short one to its end
    // level() pumps before it renders, so the end of the short sound is noticed only by this
    // further pump.
    mixer->pump();
    EXPECT_EQ(sfx->getNumActiveChannels(), 1);
}

TEST_F(AudioManagerV2Test, NoFreeChannelGivesASilentUntrackedOne) {
    auto sfx = AudioManagerV2::getManagerSfx();
    for (size_t i = 0; i < plat::Mixer::kMaxChannels; ++i) sfx->playSoundObject(constantSound(44100), 0.1, 0, 0);
    plat::ChannelPtr extra = sfx->playSoundObject(constantSound(44100), 0.1, 0, 0);
    // With every channel taken the caller still gets an object it can use without a null check. A
    // disabled manager is the other case and does return null, as checked below.
    ASSERT_NE(extra, nullptr);
    EXPECT_FALSE(extra->playing());
    EXPECT_FALSE(sfx->isTracked(extra));
    extra->setTransform(0.5f, 0); // callers may still set it

    sfx->enable(false);
    EXPECT_EQ(sfx->playSoundObject(constantSound(10), 1, 0, 0), nullptr);
}

TEST_F(AudioManagerV2Test, ALaterManagerOfTheSameNameTakesTheEntry) {
    auto before = AudioManagerV2::getManager("sfx");
    auto later = AudioManagerV2::create("sfx");
    EXPECT_NE(before, later);
    // Lookup by name gives the newest manager; the earlier object lives on for whoever holds it,
    // and an unknown name gives null.
    EXPECT_EQ(AudioManagerV2::getManager("sfx"), later);
    EXPECT_EQ(AudioManagerV2::getManager("none"), nullptr);
}

} // namespace
