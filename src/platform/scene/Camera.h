#pragma once
#include "platform/scene/Node.h"

namespace plat::scene {

// A perspective camera: a node with a lens and a point it looks at.
class Camera : public Node {
public:
    double nearPlane = 20;
    double farPlane = 3000;
    double fieldOfView = 60; // degrees, vertical
    Vec3 lookAt;
};

} // namespace plat::scene
