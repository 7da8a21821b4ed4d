#pragma once
#include <memory>
#include <string>

class GhostVehicleRecorder;
class LevelData;
class MedalData;

// One run of a course: stopwatch and bonus time, resets, ghost recording.
class LevelResult {
public:
    explicit LevelResult(std::shared_ptr<LevelData> level);

    std::string id;
    std::shared_ptr<LevelData> levelData;
    int stopWatchTime = 0;       // +21 per unpaused frame while the stopwatch runs
    bool stopWatchActive = false;
    int bonusTime = 0;
    int numResets = 0;
    std::shared_ptr<GhostVehicleRecorder> ghostRecording; // set when the goal is reached

    void addBonusTime(int ms) { bonusTime += ms; }
    int getTempTime() const { return stopWatchTime; }
    int getBonusTime() const { return bonusTime; }
    // (stopwatch - bonus) in whole seconds, as milliseconds; never below 0 (a bonus larger
    // than the stopwatch gives 0, not a negative time).
    int getFinalTime() const;
    // The medal earned now from the course's limits; null when none.
    const MedalData* getMedal() const;
    // id|0|final time|course index
    std::string toString() const;
    // A result rebuilt from its text; null when the course position lies outside the
    // catalogue or a field does not parse.
    static std::shared_ptr<LevelResult> fromString(const std::string& text);
    int getPelloraScore() const;
};
