#pragma once
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>

#include "platform/core/Scheduler.h"

namespace plat {
class SharedObject;
}

// A key-value profile over one local store. The data map is the store's own map: a value set
// is in the store at once, and save() writes the map to storage.
class PlayerProfile {
public:
    static inline const std::string VALUE_NICK = "nick";

    // Opens the store `name` in `dataDir` (empty: the running application's data folder).
    // Delayed saves run on `scheduler` (null: the running application's).
    explicit PlayerProfile(const std::string& name, const std::string& dataDir = "", plat::Scheduler* scheduler = nullptr);
    ~PlayerProfile();
    PlayerProfile(const PlayerProfile&) = delete;
    PlayerProfile& operator=(const PlayerProfile&) = delete;

    void setValue(const std::string& key, nlohmann::json value);
    // Present: neither absent nor null.
    bool hasValue(const std::string& key) const;
    // The value, or null.
    nlohmann::json getValue(const std::string& key) const;
    // Typed reads: a value of another type counts as absent.
    std::optional<std::string> getString(const std::string& key) const;
    std::optional<double> getNumber(const std::string& key) const;
    void removeValue(const std::string& key);

    // delayMs > 0: saves that much later (a one-shot timer) and returns at once; otherwise
    // writes the map to storage now. False when the write failed (traced). A delayed save
    // still pending when the profile goes is written then.
    bool save(double delayMs = 0);

    void setNick(const std::string& nick);
    std::string getNick();
    std::string describeData() const;
    std::string getStatsFormattedString() const { return "PlayerProfile"; }

    const std::string& storeName() const { return name_; }
    // The file the store lives in.
    std::string storePath() const;
    bool recoveredFromCorruption() const;

private:
    std::string name_;
    std::shared_ptr<plat::SharedObject> store_;
    std::unique_ptr<plat::TaskGroup> timers_;
    bool savePending_ = false; // a delayed save is booked and nothing has been written since
};
