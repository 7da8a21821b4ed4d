#pragma once
#include <functional>
#include <memory>
#include <string>

#include "game/level/objects/LevelObject.h"

class RunRandom;

// What the fixed and the moving roller share: a circle body as wide as the roller (size.x,
// friction 3) and its mesh. Above 50 wide the mesh is the kind's big model (radius 10) scaled
// to the diameter; a smaller roller gets the kind's own small mesh, placed at a random depth.
class RollerBody {
public:
    struct Kind {
        std::string bigModel;
        // The small mesh for a diameter and a length (size.z).
        std::function<std::shared_ptr<plat::scene::Mesh>(double diameter, double length)> smallMesh;
        double density = 0;
    };

    // Sets the object's mesh and body; called from its setup after the base setup.
    static void build(LevelObject& object, const LevelObject::Vec3& pos, const LevelObject::Vec3& size, LevelFactoryBase* factory,
                      RunRandom& random, const Kind& kind);
};
