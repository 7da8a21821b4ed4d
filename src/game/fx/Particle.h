#pragma once
#include "game/fx/AnimatedSprite3D.h"
#include "game/fx/IFX.h"

// A square puff of a picture strip: it moves on one frame every 5 updates and holds the
// last. A spawned puff hides again 5 updates after showing its last frame (at the latest at
// its maximum age), ready to be spawned anew: a faded puff would still cost drawing.
class Particle : public AnimatedSprite3D, public IFX {
public:
    static constexpr double PARKED_X = -1000;
    static constexpr int MAX_AGE = 30;
    static constexpr int FRAME_UPDATES = 5;

    Particle(plat::scene::MaterialPtr material, double size, int numFrames);

    // Age 0, frame 0.
    void reset();
    // Shows the puff at p from its first frame.
    void spawnAt(const plat::scene::Vec3& p);
    void update(double dt, int tick) override;
    bool isReadyToBeRemoved() const override { return false; }

    int age() const { return _age; }
    int frame() const { return _frame; }
    // The updates a spawned puff stays in sight.
    int shownFor() const;
    bool live() const { return _live; }

private:
    void park();

    int _age = 0;
    int _maxAge = MAX_AGE;
    int _frame = 0;
    bool _live = false;
};
