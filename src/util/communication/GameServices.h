#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/audio/Mixer.h"
#include "platform/audio/Sound.h"
#include "platform/core/Clock.h"
#include "platform/core/Scheduler.h"
#include "platform/net/UrlService.h"
#include "platform/tween/Tweener.h"

// The platform services that the game's process-wide classes (asset store, loaders, audio hub)
// work through. Start-up creates the services, keeps them alive for the app's life, pumps them
// each frame and hands them over here once, before the first load:
//
//   plat::UrlService urls(app.scheduler());
//   urls.mount("assets/", app.options().resolvedAssetsDir());
//   plat::Tweener tweener(app.clock());
//   auto mixer = std::make_shared<plat::Mixer>();
//   plat::AudioDevice device(mixer);
//   if (!device.open(&error)) Debug::print(error);     // no output: the game goes on silently
//   auto pumping = app.pump.scoped([&] { urls.pump(); tweener.update(); mixer->pump(); });
//   GameServices::install(app.scheduler(), app.clock(), &urls, &tweener, mixer);
//   ...
//   GameServices::reset();                              // before those objects go
//
// Nothing is owned here except a share of the mixer. A class that finds a service missing
// traces it and carries on without it (no load, no sound, no fade).
class GameServices {
public:
    static void install(plat::Scheduler& scheduler, const plat::Clock& clock, plat::UrlService* urls, plat::Tweener* tweener,
                        std::shared_ptr<plat::Mixer> mixer);
    // Forgets every service (tests; the end of the app).
    static void reset();

    static plat::Scheduler* scheduler() { return scheduler_; }
    static const plat::Clock* clock() { return clock_; }
    static plat::UrlService* urls() { return urls_; }
    static plat::Tweener* tweener() { return tweener_; }
    static const std::shared_ptr<plat::Mixer>& mixer() { return mixer_; }

    static void setScheduler(plat::Scheduler* s) { scheduler_ = s; }
    static void setClock(const plat::Clock* c) { clock_ = c; }
    static void setUrlService(plat::UrlService* u) { urls_ = u; }
    static void setTweener(plat::Tweener* t) { tweener_ = t; }
    static void setMixer(std::shared_ptr<plat::Mixer> m) { mixer_ = std::move(m); }

    // The runtime's millisecond clock; 0 without a clock.
    static double nowMs() { return clock_ ? clock_->nowMs() : 0; }

    // Opens a sound by its local path ("assets/sfx/sfxExplosion.wav", "assets/s3.mp3"): decoded
    // whole, or as a stream played from its file. Null with *error set when it cannot be opened.
    // Paths go through the URL service's mounts, so "assets/" means the assets folder.
    using SoundOpener = std::function<plat::SoundPtr(const std::string& path, bool stream, std::string* error)>;
    static plat::SoundPtr openSound(const std::string& path, bool stream, std::string* error);
    // Replaces how sounds are opened (tests hand out synthetic sounds); null restores the default.
    static void setSoundOpener(SoundOpener opener) { opener_ = std::move(opener); }

private:
    static inline plat::Scheduler* scheduler_ = nullptr;
    static inline const plat::Clock* clock_ = nullptr;
    static inline plat::UrlService* urls_ = nullptr;
    static inline plat::Tweener* tweener_ = nullptr;
    static inline std::shared_ptr<plat::Mixer> mixer_;
    static inline SoundOpener opener_;
};
