/*
 * Counts ticks after a touch, then switches the owner off until rearm.
 */
#include "game/level/objects/Fuse.h"

#include "game/RunRandom.h"
#include "game/level/objects/LevelObject.h"

void Fuse::rearm() {
    _tickUntilExplode = 0;
    _gone = false;
    _owner.switchOn(_tag);
}

void Fuse::light() {
    if (_gone) return;
    // With minTicks 10, spread 5 and a draw of 0.5 this gives 10 + 2 = 12.
    _tickUntilExplode = _minTicks + static_cast<int>(_random.next() * _spread);
}

bool Fuse::update(double dt, int tick) {
    if (_gone) return false;
    _owner.LevelObject::update(dt, tick);
    if (_tickUntilExplode <= 0) return false;
    if (--_tickUntilExplode > 0) return false;
    _gone = true;
    _owner.switchOff();
    return true;
}
