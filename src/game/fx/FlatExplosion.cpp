#include "game/fx/FlatExplosion.h"

#include <algorithm>

FlatExplosion::FlatExplosion(plat::scene::MaterialPtr material, double width, double height, int delay)
    : AnimatedSprite3D(std::move(material), width, height, FRAMES), _age(-delay) {
    castsShadows = false;
}

void FlatExplosion::update(double, int) {
    if (_disposed) return;
    const int frame = std::max(0, _age);
    if (frame >= LAST_SHOWN) {
        _disposed = true;
        // The scene may hold the last reference: keep this alive until the call is done.
        const auto self = weak_from_this().lock();
        removeFromParent();
        return;
    }
    updateUVs(frame);
    ++_age;
}
