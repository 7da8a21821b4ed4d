/*
 * Moves a flake by a fixed step per update and puts it back at a random place near the camera once
 * it has left the window.
 */
#include "game/fx/SnowParticle.h"

#include "game/fx/ChaseCamera.h"
#include "game/fx/FxRandom.h"

SnowParticle::SnowParticle(plat::scene::MaterialPtr material, double size, const ChaseCamera* camera, FxRandom& random)
    : Billboard(std::move(material), size, size), _camera(camera), _random(random), _age(random.next() * 30) {
    castsShadows = false;
}

void SnowParticle::update(double, int) {
    _age += 1;
    if (_camera) {
        const auto& c = _camera->position();
        const bool out = position.x < c.x - 150 || position.x > c.x + 300 || position.y < c.y - 120;
        // A moved flake restarts at an age below 7, so it stays put for at least 8 updates before
        // it can jump again.
        if (out && _age > 15) {
            // Back in front of the camera, ahead of where it is heading.
            const Vector2D& v = _camera->get2dVelocity();
            _age = _random.next() * 7;
            // At a camera speed of 4 in x, the flake lands 100 further ahead.
            position.x = c.x + (_random.next() * 300 - 50) + v.x * 25;
            position.y = c.y + (_random.next() * 50 + 50) + v.y * 25;
            position.z = c.z + 50 + _random.next() * 350;
        }
    }
    position.x -= 2;
    position.y -= 6;
    position.z += 2;
}
