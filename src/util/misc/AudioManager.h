#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/Channel.h"
#include "platform/audio/Sound.h"
#include "platform/core/Signal.h"
#include "util/misc/Point3D.h"

// The older class-wide sound manager: sounds registered by name (loaded from files one at a
// time, or handed over from memory), played by name with a limit on the channels in use,
// positional sound relative to a listener, and one streamed sound that starts again when it
// ends. Plays through GameServices' mixer; loads through its URL service.
class AudioManager {
public:
    // At most this many channels may be active for a new play to start (so 21 at once).
    static constexpr int MAX_ACTIVE_CHANNELS = 20;

    // Where positional sound is heard from.
    struct ListenerPose {
        double x = 0, y = 0, z = 0;
        double rotationY = 0; // degrees
    };
    using OnComplete = std::function<void()>;

    static void addSoundAsset(const std::string& name, plat::SoundPtr sound);
    static void loadSound(const std::string& name, const std::string& url);
    static bool allLoaded();

    static plat::ChannelPtr playSound(const std::string& name, OnComplete onComplete = nullptr, int loops = 0, double volume = 1,
                                      double pan = 0, double delay = 0);
    static plat::ChannelPtr play3DSound(const std::string& name, OnComplete onComplete, int loops, const Point3D& position);
    static void stopSound(const std::string& name);
    static plat::ChannelPtr streamSound(const std::string& name, const std::string& url, int loops = 9999, double volume = 1,
                                        double pan = 0);
    static void enabled(bool on, bool global = true);
    static bool isEnabled();
    static bool isPlaying(const std::string& name);
    static void setDefaultStartTime(double ms);
    static void setGlobalVolume(double volume, double pan = 0);
    static void setMax3DSndDistance(double d);
    static void setMicrophone(std::function<ListenerPose()> listener);
    // Stops every sound of the mixer (other managers' too) and forgets the active channels.
    static void stopAll();
    static void printStatus();

    static int activeCount();
    static void resetForTests();

private:
    struct State;
    static std::unique_ptr<State>& slot();
    static State& state();
    static void loadNext();
    static void track(const std::string& name, const plat::ChannelPtr& ch, OnComplete onComplete, bool streamed);
    static void onSoundFinished(plat::Channel* channel);
};
