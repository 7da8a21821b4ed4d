/*
 * Sets and clears the shared service pointers, and opens sounds through the replaced opener or the
 * URL service.
 */
#include "util/communication/GameServices.h"

// opener_ is left as it is, so a replaced opener outlasts install() but not reset().
void GameServices::install(plat::Scheduler& scheduler, const plat::Clock& clock, plat::UrlService* urls, plat::Tweener* tweener,
                           std::shared_ptr<plat::Mixer> mixer) {
    scheduler_ = &scheduler;
    clock_ = &clock;
    urls_ = urls;
    tweener_ = tweener;
    mixer_ = std::move(mixer);
}

void GameServices::reset() {
    scheduler_ = nullptr;
    clock_ = nullptr;
    urls_ = nullptr;
    tweener_ = nullptr;
    mixer_.reset();
    opener_ = nullptr;
}

plat::SoundPtr GameServices::openSound(const std::string& path, bool stream, std::string* error) {
    // A replaced opener gets the path unresolved and needs no URL service.
    if (opener_) return opener_(path, stream, error);
    std::string why;
    std::string file = urls_ ? urls_->resolveLocal(path, &why) : std::string();
    // An empty name means that the path did not resolve or that there is no service to ask.
    if (file.empty()) {
        if (error) *error = urls_ ? why : "no URL service to find " + path;
        return nullptr;
    }
    return stream ? plat::Sound::openStream(file, error) : plat::Sound::load(file, error);
}
