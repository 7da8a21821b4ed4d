/*
 * Turns a count of updates into the frame shown, holding at the strip's end.
 */
#include "game/fx/Particle.h"

Particle::Particle(plat::scene::MaterialPtr material, double size, int numFrames)
    : AnimatedSprite3D(std::move(material), size, size, numFrames) {
    castsShadows = false;
}

void Particle::reset() {
    _age = 0;
    _maxAge = MAX_AGE;
    _frame = 0;
    updateUVs(0);
}

void Particle::update(double, int) {
    ++_age;
    // With 4 frames, updates 5, 10 and 15 show frames 1, 2 and 3.
    if (_age % FRAME_UPDATES == 0 && _frame < _numFrames - 1) updateUVs(++_frame);
}
