/*
 * Keeps results, ghost samples, oil and the vehicle look decoded in one state object, while the
 * daily-bonus time and sound switches are read straight from the profile. The constructor installs
 * that object and load() fills it, replacing unusable stored values with defaults or skipping
 * them. Getters then answer from memory. A finished level goes through onLevelComplete(), which
 * updates the best result and its ghost and calls saveProgress() to turn the decoded state back
 * into profile values. Changes to the decoded state reach the profile only through the methods
 * that call setValue().
 */
#include "Persistent.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <stdexcept>

#include "BrovikEventDispatcher.h"
#include "Config.h"
#include "dataDef/LevelData.h"
#include "dataDef/MedalData.h"
#include "game/GhostVehicleRecorder.h"
#include "util/data/Formatter.h"
#include "util/data/PlayerProfile.h"
#include "util/misc/Debug.h"
#include "platform/core/SafeText.h"

// The ghost vectors are const and shared: a new recording replaces the pointer, never the samples,
// so a caller still holding the old one keeps it intact.
struct Persistent::State {
    const Persistent* owner = nullptr;
    std::unique_ptr<PlayerProfile> profile;
    std::map<std::string, std::shared_ptr<LevelResult>> bests;
    double gas = MAX_GAS;
    std::map<std::string, std::shared_ptr<const std::vector<int>>> ghostData;
    VehicleGraphicsSettings look;
    bool unlocked = false;
    bool record = false;
};

std::unique_ptr<Persistent::State>& Persistent::holder() {
    // Never destroyed: a store object that ends after the statics (one owned by another
    // static) still finds its state to close, instead of a destroyed holder.
    static auto* s = new std::unique_ptr<State>();
    return *s;
}

namespace {
// A whole text that reads as a finite number.
bool parseNumber(const std::string& text, double* out) {
    if (text.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use, so "12abc" ends early and is refused, as
    // is "1e999", which overflows to infinity. *out is left untouched on failure.
    if (end != text.c_str() + text.size() || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

// A random real below 999999 in base 16 with its fraction digits, as the device's id.
std::string randomMachineId() {
    std::random_device seed;
    std::mt19937_64 rng(seed());
    double value = std::uniform_real_distribution<double>(0, 999999)(rng);
    const char* hex = "0123456789abcdef";
    long long whole = static_cast<long long>(value);
    std::string out;
    // The body runs at least once, so a whole part of 0 still gives the digit "0". Digits come out
    // lowest first and are therefore inserted at the front.
    do {
        out.insert(out.begin(), hex[whole % 16]);
        whole /= 16;
    } while (whole > 0);
    double fraction = value - std::floor(value);
    if (fraction > 0) {
        out += '.';
        // Each multiplication by 16 moves the next hex digit in front of the point. For 26.5 the
        // whole part gives "1a", then 0.5 * 16 = 8 gives "1a.8" and the fraction is used up.
        for (int k = 0; k < 13 && fraction > 0; ++k) {
            fraction *= 16;
            int digit = static_cast<int>(fraction);
            out += hex[digit];
            fraction -= digit;
        }
    }
    return out;
}
} // namespace

Persistent::Persistent(const std::string& dataDir, plat::Scheduler* scheduler) {
    auto s = std::make_unique<State>();
    s->owner = this;
    // Close the store of an earlier object first, so its pending saves cannot write over ours.
    holder().reset();
    s->profile = std::make_unique<PlayerProfile>(STORE_NAME, dataDir, scheduler);
    // The state must be in place before load(), which reaches it through state() and would throw
    // otherwise.
    holder() = std::move(s);
    load();
    BrovikEventDispatcher::addListener(this);
}

Persistent::~Persistent() {
    // When a newer object has taken over, the state names that one as owner, so destroying the
    // older object must leave it open.
    if (holder() && holder()->owner == this) holder().reset();
}

bool Persistent::isOpen() { return holder() != nullptr; }

// The reference holds only until the owning object is destroyed or another Persistent is
// constructed.
Persistent::State& Persistent::state() {
    if (!holder()) throw std::logic_error("Persistent: the saved progress is not open");
    return *holder();
}

void Persistent::load() {
    State& s = state();
    PlayerProfile& p = *s.profile;

    nlohmann::json lvls = p.getValue("lvls");
    if (lvls.is_array()) {
        for (const auto& item : lvls) {
            if (!item.is_string()) {
                // The replace handler keeps dump() from throwing on invalid UTF-8, so a damaged
                // entry costs a message and not the whole load.
                Debug::print("Persistent.load() - dropping a stored result that is not a text: " + item.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "FF3333");
                continue;
            }
            // A text that yields no result is skipped silently. If two entries share an id, the
            // later one wins, without comparing times.
            if (auto result = LevelResult::fromString(item.get<std::string>())) s.bests[result->id] = result;
        }
    } else if (!lvls.is_null()) {
        Debug::print("Persistent.load() - stored results are not a list, ignoring them", "FF3333");
    }

    nlohmann::json rc = p.getValue("rc");
    if (rc.is_object()) {
        for (auto it = rc.begin(); it != rc.end(); ++it) {
            if (!it->is_array()) continue;
            auto values = std::make_shared<std::vector<int>>();
            for (const auto& v : *it) {
                // Anything but a whole number in range reads as a missing sample.
                const double d = v.is_number() ? v.get<double>() : 0;
                // The range is tested before the cast because converting an out-of-range double to
                // int is undefined. 3.7 becomes 3, and 3000000000 becomes 0. A bad sample is
                // pushed as 0, not left out, so later samples keep their index.
                values->push_back(std::isfinite(d) && std::fabs(d) < 2147483647.0 ? static_cast<int>(d) : 0);
            }
            s.ghostData[it.key()] = values;
        }
    }

    // Made only when the profile has none, so an existing id stays the same on later starts.
    if (!p.hasValue("machineID")) p.setValue("machineID", randomMachineId());

    // The body check below searches this list; left empty, it would refuse every stored look.
    if (VehicleGraphicsSettings::GEOMETRY_IDS().empty()) VehicleGraphicsSettings::init();
    s.look = VehicleGraphicsSettings();
    nlohmann::json vehicle = p.getValue("vehicle");
    if (vehicle.is_string()) {
        auto look = VehicleGraphicsSettings::fromString(vehicle.get<std::string>());
        const auto& bodies = VehicleGraphicsSettings::GEOMETRY_IDS();
        // A body nothing can draw: the text is not a look of this game.
        if (std::find(bodies.begin(), bodies.end(), look.geomID()) != bodies.end())
            s.look = look;
        else
            Debug::print("Persistent.load() - unreadable vehicle look \"" + vehicle.get<std::string>().substr(0, 80) +
                         "\", using the default",
                         "FF3333");
    } else if (!vehicle.is_null()) {
        Debug::print("Persistent.load() - stored vehicle look is not a text, using the default", "FF3333");
    }

    s.gas = MAX_GAS;
    if (auto gas = p.getString("gas")) {
        // "55.9" loads as 55 and "-20" stays -20, while "abc" or "1000001" gives a full tank.
        double litres = 0;
        // Loading keeps values outside the tank's range, but not absurd ones.
        if (parseNumber(*gas, &litres) && std::fabs(litres) <= MAX_LOADED_GAS)
            s.gas = std::trunc(litres);
        else
            Debug::print("Persistent.load() - unreadable oil " + plat::SafeText::quote(*gas) + ", filling the tank", "FF3333");
    }
}

double Persistent::getGas() { return state().gas; }

void Persistent::setGas(double litres) {
    // std::clamp would pass NaN through, since its comparisons with NaN are false. Infinity needs
    // no such care and clamps to MAX_GAS.
    if (std::isnan(litres)) litres = 0;
    state().gas = std::clamp(litres, 0.0, MAX_GAS);
}

std::string Persistent::gasText(double litres) { return Formatter::numberToText(litres); }

void Persistent::saveGas() {
    State& s = state();
    // Stored as text because load() reads it with getString() and parses it.
    s.profile->setValue("gas", gasText(s.gas));
    s.profile->save();
}

double Persistent::getDailyBonusTime() { return state().profile->getNumber("dailybonus").value_or(0); }

void Persistent::setDailyBonusTime(double ms) {
    State& s = state();
    s.profile->setValue("dailybonus", ms);
    s.profile->save();
}

std::shared_ptr<LevelResult> Persistent::getLevelResult(const std::string& id) {
    auto& bests = state().bests;
    auto it = bests.find(id);
    return it == bests.end() ? nullptr : it->second;
}

PlayerProfile& Persistent::getPlayerProfile() { return *state().profile; }

const VehicleGraphicsSettings& Persistent::getVehicleGraphicsSettings() { return state().look; }

void Persistent::setVehicleGraphicsSettings(const VehicleGraphicsSettings& look) {
    State& s = state();
    s.look = look;
    s.profile->setValue("vehicle", look.toString());
    s.profile->save(1000);
}

std::string Persistent::getVehicleLookText() { return state().look.toString(); }

void Persistent::setVehicleLookText(const std::string& text) {
    setVehicleGraphicsSettings(VehicleGraphicsSettings::fromString(text));
}

void Persistent::saveConfig() { state().profile->save(); }

bool Persistent::hasUnlocked(const std::string& paint) {
    // This and the empty name are answered before state() is touched, so neither needs an open
    // store.
    if (paint == "blue_squid") return true;
    if (paint.empty()) return false;
    // Nothing is cached: the answer follows the current best results, which onLevelComplete()
    // relies on when it asks before and after storing one.
    for (const auto& [id, result] : state().bests) {
        const MedalData* medal = result->getMedal();
        if (medal && medal->unlock == paint) return true;
    }
    return false;
}

int Persistent::getNumLevelsCompleted() { return static_cast<int>(state().bests.size()); }

int Persistent::getNumLevelsWithGold() {
    int n = 0;
    for (const auto& [id, result] : state().bests) {
        const MedalData* medal = result->getMedal();
        if (medal && medal->type == MedalData::G) ++n;
    }
    return n;
}

int Persistent::getTotalPelloraScore() {
    int total = 0;
    for (const auto& [id, result] : state().bests) total += result->getPelloraScore();
    return total;
}

std::shared_ptr<const std::vector<int>> Persistent::getGhostDataForLevel(const std::string& id) {
    if (!Config::recordingEnabled) return nullptr;
    auto& data = state().ghostData;
    auto it = data.find(id);
    return it == data.end() ? nullptr : it->second;
}

bool Persistent::lastPlayResultedInUnlock() { return state().unlocked; }

bool Persistent::lastPlayResultedRescord() { return state().record; }

void Persistent::applyStartupMute(bool mute) {
    PlayerProfile& p = *state().profile;
    for (const char* key : {"sound_muted", "music_muted"}) {
        if (mute) {
            p.setValue(key, "t");
            continue;
        }
        // A stored "t" or "f" stands; a missing value or any other text becomes "f".
        auto stored = p.getString(key);
        if (!stored || (*stored != "t" && *stored != "f")) p.setValue(key, "f");
    }
}

void Persistent::saveProgress() {
    State& s = state();
    nlohmann::json lvls = nlohmann::json::array();
    for (const auto& [id, result] : s.bests) lvls.push_back(result->toString());
    s.profile->setValue("lvls", lvls);
    nlohmann::json rc = nlohmann::json::object();
    // The samples are written only while recording is enabled. Otherwise an empty object takes the
    // place of what "rc" held.
    if (Config::recordingEnabled)
        for (const auto& [id, values] : s.ghostData) rc[id] = *values;
    s.profile->setValue("rc", rc);
    s.profile->setValue("vehicle", s.look.toString());
    s.profile->setValue("gas", gasText(s.gas));
    s.profile->save();
}

void Persistent::onLevelObjectEvent(LevelObject*, const std::string&) {}

void Persistent::onLevelComplete(const LevelResult& result) {
    State& s = state();
    if (!result.levelData) {
        Debug::print("Persistent.onLevelComplete() - a result without a course, not stored", "FF3333");
        saveProgress();
        return;
    }
    const int f = result.getFinalTime();
    const std::string& id = result.levelData->id;
    auto best = getLevelResult(id);
    const std::string paint = result.levelData->medalGold.unlock;
    // Asked before the new result is stored; afterwards hasUnlocked() would already count it, and
    // a fresh unlock could not be told from an old one.
    const bool owned = !paint.empty() && hasUnlocked(paint);

    s.unlocked = false;
    s.record = false;
    // Lower is better and a tie is no record: against a best of 5000, a time of 5000 changes
    // nothing and 4999 replaces it.
    if (!best || f < best->getFinalTime()) {
        auto stored = std::make_shared<LevelResult>(result);
        s.bests[id] = stored;
        // True only if this result brought the paint. One already owned, perhaps through another
        // course, does not count as an unlock.
        if (!paint.empty() && !owned) s.unlocked = hasUnlocked(paint);
        if (Config::recordingEnabled) recordGhost(id, result);
        s.record = true;
    }
    // Runs without a record too, so the current oil and look are written after each completion.
    saveProgress();
}

void Persistent::recordGhost(const std::string& id, const LevelResult& result) {
    // Without a recording, the entry for this course stays as it was.
    if (!result.ghostRecording) return;
    state().ghostData[id] = std::make_shared<const std::vector<int>>(result.ghostRecording->getNewData());
}

// The oil, vehicle look, daily-bonus time and sound switches survive. saveProgress() overwrites
// the stored lists with the emptied ones.
void Persistent::clearData() {
    State& s = state();
    s.bests.clear();
    s.ghostData.clear();
    saveProgress();
}
