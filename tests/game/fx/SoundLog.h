#pragma once
#include "game/GameSounds.h"

// Counts the explosions a run asks for while it lives.
class SoundLog : public GameSounds {
public:
    SoundLog() { GameSounds::set(this); }
    ~SoundLog() override { GameSounds::set(nullptr); }
    SoundLog(const SoundLog&) = delete;
    SoundLog& operator=(const SoundLog&) = delete;
    void playExplosion() override { ++explosions; }
    int explosions = 0;
};
