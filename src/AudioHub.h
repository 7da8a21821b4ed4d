#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Channel.h"
#include "platform/audio/SampleBlock.h"
#include "platform/audio/Sound.h"
#include "util/misc/AudioManagerV2.h"

// The game's one sound hub, called by intent: music changes, the engine, the dust scratch, a
// landing puff, an explosion, a countdown blip, the end of a run's sounds, and the switches for
// effects and music. Effects and music play through the "sfx" and "music" managers; the engine
// is generated block by block from the engine sample, played faster as the thrust grows.
//
// Class-wide; needs GameServices' mixer (and its tweener for the music fade, its clock for the
// landing puff's spacing). Sounds come from "assets/sfx/<class>.wav" and "assets/s<n>.mp3".
class AudioHub {
public:
    static constexpr int ENGINE_BLOCK_FRAMES = 2048;
    static constexpr double MUSIC_VOLUME = 0.55;
    static constexpr double MUSIC_FADE_SECONDS = 0.33;
    static constexpr int MUSIC_LOOPS = 99999;
    static constexpr int MUSIC_TRACKS = 9;

    // First call: makes the "sfx" and "music" managers and sets the thrust to 0.
    static void init();
    static bool inited();

    static bool soundEnabled();
    static void setSoundEnabled(bool on);
    static bool musicEnabled();
    static void setMusicEnabled(bool on);

    // Fades the current track out over 0.33 s and streams a random one of the nine.
    static void playMusic();
    // Eases the thrust toward throttle, starts the engine on first use, sets its volume
    // (kept within 0.1 to 0.4; 0 with effects off).
    static void runEngine(double throttle, double volume);
    static void playDustFriction(bool on, double volume);
    static void playCarHitFloor();
    static void playExplosion();
    static void playCountDown(int n);
    // Stops the engine (the next runEngine builds it anew), every effect and the dust loop.
    static void stopGameSounds();

    // For the start-up code, tools and tests.
    static const plat::ChannelPtr& musicChannel();
    static const plat::ChannelPtr& engineChannel();
    static plat::ChannelPtr soundMapChannel(const std::string& name);
    static bool hasEngineSound();
    // The generated sound whose sample requests the hub answers; null when none.
    static const plat::SoundPtr& engineSound();
    static double thrust();
    static void setThrust(double t);
    static double pitchPhase();
    static void setPitchPhase(double p);
    // Uniform in [0, 1); replaces the hub's random source (null restores the default).
    static void setRandom(std::function<double()> random);
    // Forgets everything (managers too): each test starts clean.
    static void resetForTests();

private:
    struct State;
    static std::unique_ptr<State>& slot();
    static State& state();
    static double random();
    static void startEngine();
    static void fillEngineBlock(plat::SampleBlock& block);
};
