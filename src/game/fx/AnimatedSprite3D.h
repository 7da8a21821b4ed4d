#pragma once
#include "platform/scene/Billboard.h"

// A camera-facing sprite that shows one frame of a picture strip (frames left to right in
// equal cells). Every sprite has a quad of its own so that each can show its own frame.
class AnimatedSprite3D : public plat::scene::Billboard {
public:
    AnimatedSprite3D(plat::scene::MaterialPtr material, double width, double height, int numFrames);

    int numFrames() const { return _numFrames; }
    // Shows frame f: below 0 counts as 0, past the strip as its last frame.
    void updateUVs(int f);

protected:
    int _numFrames;
};
