#pragma once
#include <vector>

#include "BrovikListener.h"

class Level;

// Decides the run's awards from its level events. Awarding has no effect in this game; the
// decided ids are kept only so they can be inspected.
class AwardsHandler : public BrovikListener {
public:
    static constexpr int ALL_POWERUPS = 3156;
    static constexpr int ALL_LEVELS = 3158;
    static constexpr int GOLD_ON_8 = 3160;
    static constexpr int HIDDEN_LEVEL = 3162;

    AwardsHandler();
    ~AwardsHandler() override;

    void setLevel(Level* level);
    void onLevelObjectEvent(LevelObject* object, const std::string& type) override;
    void onLevelComplete(const LevelResult& result) override;
    void kill();

    const std::vector<int>& decided() const { return _decided; }
    unsigned int numPickupsTotal() const { return _numPickupsTotal; }
    int numPickupsCollected() const { return _numPickupsCollected; }

private:
    void giveAward(int id) { _decided.push_back(id); }

    unsigned int _numPickupsTotal = 0;
    int _numPickupsCollected = 0;
    std::vector<int> _decided;
};
