#pragma once
#include "game/fx/IFX.h"
#include "platform/scene/Billboard.h"

class ChaseCamera;
class FxRandom;

// A falling snow flake that is moved back into view around the camera when it drifts out.
class SnowParticle : public plat::scene::Billboard, public IFX {
public:
    SnowParticle(plat::scene::MaterialPtr material, double size, const ChaseCamera* camera, FxRandom& random);

    void update(double dt, int tick) override;
    bool isReadyToBeRemoved() const override { return false; }
    double age() const { return _age; }

private:
    const ChaseCamera* _camera;
    FxRandom& _random;
    double _age;
};
