#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Channel.h"
#include "platform/audio/Sound.h"
#include "platform/core/Signal.h"

// A named channel manager: keeps the channels it started and a volume multiplier over them
// (the sound switches set it to 1 or 0). Managers register under their name; a later manager
// of the same name takes the entry. Plays through GameServices' mixer.
class AudioManagerV2 {
public:
    // Constructs a manager and enters it in the registry under name.
    static std::shared_ptr<AudioManagerV2> create(const std::string& name);
    // Constructs "sfx", then "music".
    static void initDefaultManagers();
    static std::shared_ptr<AudioManagerV2> getManager(const std::string& name);
    static std::shared_ptr<AudioManagerV2> getManagerSfx() { return getManager("sfx"); }
    static std::shared_ptr<AudioManagerV2> getManagerMusic() { return getManager("music"); }
    // The mixer's global volume.
    static void setGlobalVolume(double v);
    // Empties the registry: each test starts clean.
    static void resetForTests();

    ~AudioManagerV2();
    AudioManagerV2(const AudioManagerV2&) = delete;
    AudioManagerV2& operator=(const AudioManagerV2&) = delete;

    const std::string& name() const { return name_; }

    // Starts sound from its start at volume x multiplier and pan, repeated loops times. Null
    // only while disabled; when the mixer gives no channel (none free, no mixer, no sound) the
    // result is a silent channel that is not tracked.
    plat::ChannelPtr playSoundObject(const plat::SoundPtr& sound, double volume, double pan, int loops);
    // A shipped sound by class name (see EmbeddedSounds).
    plat::ChannelPtr playSoundClass(const std::string& soundClass, double volume = 1, double pan = 0, int loops = 0);
    // A sound streamed from a local path ("assets/s3.mp3"); a file that cannot be opened plays
    // nothing (traced). Null only while disabled.
    plat::ChannelPtr streamSound(const std::string& request, double volume = 1, double pan = 0, int loops = 0);

    // Stops the channel and stops tracking it. Null is ignored.
    void stopSound(const plat::ChannelPtr& channel);
    // Stops every tracked channel and forgets them, the channels by id and their transforms.
    void stopAll();
    // Each tracked channel gets its requested volume x m and its requested pan.
    void applyVolumeMultiplier(double m);
    double volumeMultiplier() const { return multiplier_; }

    void addSound(const std::string& id, plat::SoundPtr sound);
    bool hasSoundByID(const std::string& id) const;
    // Plays the registered sound and records its channel under id; null when id is unknown.
    plat::ChannelPtr playSound(const std::string& id, double volume = 1, double pan = 0, int loops = 0);
    void stopSoundById(const std::string& id);
    void changeVolumeOfSound(const std::string& id, double volume, double pan = 0);
    // Tracked channels.
    int getNumActiveChannels() const { return static_cast<int>(tracked_.size()); }
    bool isTracked(const plat::ChannelPtr& channel) const;
    void enable(bool b) { enabled_ = b; }
    bool isEnabled() const { return enabled_; }

private:
    explicit AudioManagerV2(std::string name) : name_(std::move(name)) {}

    struct Tracked {
        plat::ChannelPtr channel;
        double volume; // the requested transform
        double pan;
        plat::Connection end;
    };

    std::string name_;
    std::map<std::string, plat::SoundPtr> sounds_;
    std::vector<Tracked> tracked_; // in start order
    std::map<std::string, plat::ChannelPtr> channelsById_;
    bool enabled_ = true;
    double multiplier_ = 1;
};
