#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BrovikListener.h"
#include "dataDef/LevelResult.h"
#include "dataDef/VehicleGraphicsSettings.h"

namespace plat {
class Scheduler;
}
class PlayerProfile;

// The saved progress: best result of every course, the oil, the daily-bonus time and the
// vehicle look, kept in the local store "cn.kolvani.TorvexBrvoik". The state is class-wide;
// the one object made at start-up opens it, loads it and listens on the level event bus
// (registered first, so a completion is stored before the result popup reads it).
// Destroying the object closes the store and forgets the state. The class-wide operations
// need the object to exist (std::logic_error otherwise).
class Persistent : public BrovikListener {
public:
    static constexpr double MAX_GAS = 100;
    // A stored oil value beyond this either way is taken for damage, not for a fuller tank.
    static constexpr double MAX_LOADED_GAS = 1000000;
    static inline const std::string STORE_NAME = "cn.kolvani.TorvexBrvoik";
    static inline const std::string DEFAULT_LOOK = "classic|blue_squid|true|null";

    // Opens the store in dataDir (empty: the running application's data folder), loads
    // everything and registers on the level event bus. Delayed saves run on scheduler
    // (null: the running application's), which must outlive this object.
    explicit Persistent(const std::string& dataDir = "", plat::Scheduler* scheduler = nullptr);
    ~Persistent() override;
    Persistent(const Persistent&) = delete;
    Persistent& operator=(const Persistent&) = delete;

    static bool isOpen();

    // The oil in litres; writing clamps to 0 .. MAX_GAS and does not save.
    static double getGas();
    static void setGas(double litres);
    // Writes "gas" and saves at once.
    static void saveGas();

    // Server time (ms) of the last daily bonus; 0 when none. Writing saves at once.
    static double getDailyBonusTime();
    static void setDailyBonusTime(double ms);

    // The best result of that course, or null.
    static std::shared_ptr<LevelResult> getLevelResult(const std::string& id);
    static PlayerProfile& getPlayerProfile();

    // The current vehicle look. A stored look that is not a text, or that names no known body,
    // loads as the default look (an unknown paint of a known body is kept).
    static const VehicleGraphicsSettings& getVehicleGraphicsSettings();
    // Makes a copy of look the current look, writes "vehicle" and saves 1000 ms later (every
    // call books its own save).
    static void setVehicleGraphicsSettings(const VehicleGraphicsSettings& look);
    // The same in the look's one-line text form (body|paint|envmap|specularTexture).
    static std::string getVehicleLookText();
    static void setVehicleLookText(const std::string& text);

    static void saveConfig();
    // "blue_squid" always; any other paint when the medal of some best result unlocks it.
    static bool hasUnlocked(const std::string& paint);
    static int getNumLevelsCompleted();
    static int getNumLevelsWithGold();
    static int getTotalPelloraScore();
    // Recorded ghost data of that course while recording is enabled; else null.
    static std::shared_ptr<const std::vector<int>> getGhostDataForLevel(const std::string& id);
    static bool lastPlayResultedInUnlock();
    static bool lastPlayResultedRescord();

    // Start-up's sound switches from the facade's mute flag: muted writes "t" to both;
    // otherwise each keeps the player's stored choice ("f" when there is none). No save.
    static void applyStartupMute(bool mute);

    // Level events: object events are ignored; a completion is stored when it beats the best.
    void onLevelObjectEvent(LevelObject* object, const std::string& type) override;
    void onLevelComplete(const LevelResult& result) override;
    // Forgets all best results and recorded ghost data, and saves.
    void clearData();

private:
    struct State;
    static State& state();
    static std::unique_ptr<State>& holder();
    static void load();
    static void saveProgress();
    static void recordGhost(const std::string& id, const LevelResult& result);
    static std::string gasText(double litres);
};
