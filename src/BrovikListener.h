#pragma once
#include <string>

class LevelObject;
class LevelResult;

// Receiver of level events. A listener destroyed while still registered with the
// dispatcher takes itself off the list.
class BrovikListener {
public:
    BrovikListener() = default;
    BrovikListener(const BrovikListener&) = default;
    BrovikListener& operator=(const BrovikListener&) = default;
    virtual ~BrovikListener();

    // object: the course object that raised the event (the vehicle for flips and its own
    // "death"); type: "pickup", "explode", "death", "front_flip", "back_flip", "reached_goal".
    virtual void onLevelObjectEvent(LevelObject* object, const std::string& type) = 0;
    // The run's result, 90 passes after "reached_goal".
    virtual void onLevelComplete(const LevelResult& result) = 0;
};
