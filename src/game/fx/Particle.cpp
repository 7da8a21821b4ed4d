#include "game/fx/Particle.h"

#include <algorithm>

Particle::Particle(plat::scene::MaterialPtr material, double size, int numFrames)
    : AnimatedSprite3D(std::move(material), size, size, numFrames) {
    castsShadows = false;
    park();
}

void Particle::reset() {
    _age = 0;
    _maxAge = MAX_AGE;
    _frame = 0;
    updateUVs(0);
}

void Particle::spawnAt(const plat::scene::Vec3& p) {
    reset();
    position = p;
    visible = true;
    _live = true;
}

void Particle::park() {
    position = {PARKED_X, 0, 0};
    visible = false; // out of sight costs the renderer nothing
    _live = false;
}

int Particle::shownFor() const { return std::min(_maxAge, _numFrames * FRAME_UPDATES); }

void Particle::update(double, int) {
    ++_age;
    if (_age % FRAME_UPDATES == 0 && _frame < _numFrames - 1) updateUVs(++_frame);
    if (_live && _age >= shownFor()) park();
}
