#pragma once
#include <string>

#include "game/level/objects/ExplodableLevelObject.h"

class RunRandom;

// A parked vehicle that the vehicle can climb: the first touch swaps in its smashed model and
// pays bonus time; it stays smashed, unarmed, for the rest of the run.
class SmashableObstacle : public ExplodableLevelObject {
public:
    struct Look {
        std::string model;        // without the colour
        std::string smashedModel; // without the colour
        double scale;
        double width;        // full body width across the course
        double turnedWidth;  // full body width when turned along it (rot.y above 45)
        double height;       // full body height
        bool facingJitter;   // a few random degrees more about y
        bool twoColours;     // "_red" or "_blue" drawn at random
    };

    SmashableObstacle(Look look, RunRandom& random) : _look(std::move(look)), _random(random) {}

    void setup(Vec3& pos, const Vec3& rot, const Vec3& size, b2World* world, LevelFactoryBase* factory) override;
    void onContactAction(ContactAction* action) override;
    int getScore() const override;

    bool isSmashed() const { return _smashed; }
    const std::string& colorID() const { return _colorID; }

private:
    Look _look;
    RunRandom& _random;
    std::string _colorID;
    bool _smashed = false;
};
