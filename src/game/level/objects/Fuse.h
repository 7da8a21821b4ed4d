#pragma once

class LevelObject;
class ObstacleTag;
class RunRandom;

// The countdown a touch lights on a barrel or a tyre, and what it does to its owner. It burns
// one game tick at a time (the owner's updates, so none while the run is paused); on the tick
// it burns down the owner is switched off and hidden, and stays so until the next reset. A
// reset during the countdown puts the fuse out.
class Fuse {
public:
    // A touch lights it for minTicks + the whole part of (random x spread) game ticks. The owner
    // carries tag while it is armed; both outlive the fuse (they are its owner's).
    Fuse(LevelObject& owner, ObstacleTag& tag, RunRandom& random, int minTicks, int spread)
        : _owner(owner), _tag(tag), _random(random), _minTicks(minTicks), _spread(spread) {}
    Fuse(const Fuse&) = delete;
    Fuse& operator=(const Fuse&) = delete;

    // After the owner's base reset: switched on at once whatever the vehicle's distance, a new
    // one-time "explosion" tag, shown, no countdown.
    void rearm();
    // The touch: lights the fuse. A gone owner draws no random number.
    void light();
    // The owner's update. Once gone nothing happens, however close the vehicle comes; else the
    // base update, then one tick of a lit fuse. True on the tick it burns down.
    bool update(double dt, int tick);

    int ticksLeft() const { return _tickUntilExplode; }
    bool isGone() const { return _gone; }

private:
    LevelObject& _owner;
    ObstacleTag& _tag;
    RunRandom& _random;
    const int _minTicks;
    const int _spread;
    int _tickUntilExplode = 0; // 0 when no countdown runs
    bool _gone = false;
};
