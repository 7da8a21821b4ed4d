/*
 * Keeps a player's settings as a JSON object inside a shared local store, with typed reads and
 * immediate or delayed writing. The setters and removeValue change the store's map in memory, and
 * save flushes it to storage. Delayed saves run on a timer group owned by the profile, and the
 * destructor writes a save that is still booked. Changes for which save was never called are not
 * written by the destructor.
 */
#include "util/data/PlayerProfile.h"

#include "platform/core/Application.h"
#include "platform/storage/SharedObject.h"
#include "util/misc/Debug.h"

namespace {
// An explicit folder wins, then the running application's, then the one default options resolve
// to.
std::string dataFolder(const std::string& dataDir) {
    if (!dataDir.empty()) return dataDir;
    if (auto* app = plat::Application::current()) return app->options().resolvedDataDir();
    return plat::Options{}.resolvedDataDir();
}
} // namespace

PlayerProfile::PlayerProfile(const std::string& name, const std::string& dataDir, plat::Scheduler* scheduler) : name_(name) {
    store_ = plat::SharedObject::open(dataFolder(dataDir), name);
    // Anything but an object is replaced by an empty one, since access by key throws on JSON
    // arrays and plain values.
    if (!store_->data().is_object()) store_->data() = nlohmann::json::object();
    if (!scheduler)
        if (auto* app = plat::Application::current()) scheduler = &app->scheduler();
    // With neither a scheduler nor a running application timers_ stays null, and save then writes
    // at once even when given a delay.
    if (scheduler) timers_ = std::make_unique<plat::TaskGroup>(*scheduler);
}

PlayerProfile::~PlayerProfile() {
    // The timers die with the profile: a change booked for a later save must not be lost.
    timers_.reset();
    if (savePending_) save();
}

void PlayerProfile::setValue(const std::string& key, nlohmann::json value) { store_->data()[key] = std::move(value); }

bool PlayerProfile::hasValue(const std::string& key) const {
    const auto& data = store_->data();
    auto it = data.find(key);
    return it != data.end() && !it->is_null();
}

nlohmann::json PlayerProfile::getValue(const std::string& key) const {
    const auto& data = store_->data();
    auto it = data.find(key);
    // Returns a copy, so changing it does not touch the store; an absent key and a stored null
    // look the same.
    return it == data.end() ? nlohmann::json() : *it;
}

std::optional<std::string> PlayerProfile::getString(const std::string& key) const {
    const auto& data = store_->data();
    auto it = data.find(key);
    if (it == data.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

std::optional<double> PlayerProfile::getNumber(const std::string& key) const {
    const auto& data = store_->data();
    auto it = data.find(key);
    // Integers count as numbers too and come back as double.
    if (it == data.end() || !it->is_number()) return std::nullopt;
    return it->get<double>();
}

void PlayerProfile::removeValue(const std::string& key) { store_->data().erase(key); }

bool PlayerProfile::save(double delayMs) {
    if (delayMs > 0) {
        if (timers_) {
            timers_->setTimeout(delayMs, [this] { save(0); });
            savePending_ = true;
            // True here means booked; if the later write fails, that is traced but reaches no
            // caller.
            return true;
        }
        // No timers to wait on: better saved early than lost.
        Debug::print("PlayerProfile.save() - no scheduler for a delayed save, saving now", "FF3333");
    }
    savePending_ = false;
    std::string error;
    if (!store_->flush(&error)) {
        Debug::print("PlayerProfile.save() - could not write " + name_ + ": " + error, "FF3333");
        return false;
    }
    return true;
}

void PlayerProfile::setNick(const std::string& nick) {
    setValue(VALUE_NICK, nick);
    save();
}

std::string PlayerProfile::getNick() {
    if (auto nick = getString(VALUE_NICK)) return *nick;
    // The fallback goes into the map but is not saved here, so a read can change the data and a
    // later save will write it.
    setValue(VALUE_NICK, "unnamed");
    return "unnamed";
}

// The replace handler substitutes invalid UTF-8, where the default one would throw.
std::string PlayerProfile::describeData() const { return store_->data().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

std::string PlayerProfile::storePath() const { return store_->path(); }

bool PlayerProfile::recoveredFromCorruption() const { return store_->recoveredFromCorruption(); }
