#pragma once

// The sounds a run asks for, by intent. By default they go to the game's sound hub once it
// is initialised (silent before, as in headless runs); set() puts another receiver in place.
class GameSounds {
public:
    virtual ~GameSounds() = default;
    virtual void playMusic() {}
    virtual void stopGameSounds() {}
    virtual void runEngine(double /*level*/, double /*volume*/) {}
    virtual void playDustFriction(bool /*on*/, double /*amount*/) {}
    virtual void playCarHitFloor() {}
    virtual void playExplosion() {}

    // The installed receiver. Passing null restores the default.
    static GameSounds& get();
    static void set(GameSounds* sounds);
};
