/*
 * Routes a run's sound requests to one current receiver, by default a static object that passes
 * them to AudioHub. Requests made before the hub is initialised are dropped, not queued, so music
 * asked for too early does not start later.
 */
#include "game/GameSounds.h"

#include "AudioHub.h"

namespace {

// Forwards to the sound hub, which stays silent until the game has initialised it.
class HubSounds : public GameSounds {
public:
    void playMusic() override {
        if (AudioHub::inited()) AudioHub::playMusic();
    }
    void stopGameSounds() override {
        if (AudioHub::inited()) AudioHub::stopGameSounds();
    }
    void runEngine(double level, double volume) override {
        if (AudioHub::inited()) AudioHub::runEngine(level, volume);
    }
    void playDustFriction(bool on, double amount) override {
        if (AudioHub::inited()) AudioHub::playDustFriction(on, amount);
    }
    void playCarHitFloor() override {
        if (AudioHub::inited()) AudioHub::playCarHitFloor();
    }
    void playExplosion() override {
        if (AudioHub::inited()) AudioHub::playExplosion();
    }
};

HubSounds hub;
GameSounds* current = &hub;

} // namespace

GameSounds& GameSounds::get() { return *current; }
// The receiver is not owned: it must outlive its installation, and passing null before destroying
// it restores the default.
void GameSounds::set(GameSounds* sounds) { current = sounds ? sounds : &hub; }
