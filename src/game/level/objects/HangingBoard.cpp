/*
 * Builds a plank body and ties it to the ground body with two spring joints, each paired with a
 * rope mesh. Every update moves the rope meshes to their joints' anchors after the plank itself
 * has been updated.
 */
#include "game/level/objects/HangingBoard.h"

#include <numbers>

#include "game/RunRandom.h"
#include "game/level/Level.h"
#include "game/level/creation/LevelFactoryBase.h"
#include "game/level/objects/PrimitiveGeometry.h"
#include "util/misc/Vector2D.h"

void HangingBoard::setup(Vec3& p, const Vec3& rot, const Vec3& size, b2World* world, LevelFactoryBase* factory) {
    LevelObject::setup(p, rot, size, world, factory);
    const double a = -(rot.z * std::numbers::pi / 180);
    auto material = factory->getDefaultDynamicMaterial();
    mesh = std::make_shared<plat::scene::Mesh>(
        plat::scene::Geometry::box(static_cast<float>(size.x), static_cast<float>(size.y), static_cast<float>(size.z)), material);
    // A draw of 0.25 gives -1; syncMeshFromBody writes only x and y, so this depth stays.
    mesh->position.z = -2 + _random.next() * 4;
    body = factory->makeDynamicBody({.x = p.x, .y = p.y, .shape = BodyShape::Box, .w = size.x / 2, .h = size.y / 2, .angle = a, .density = 2});

    // One strand at the front face of the plank and one at the back.
    auto strand = plat::scene::Geometry::box(static_cast<float>(ROPE_LENGTH), 5, 5);
    // Both strands share one geometry, so a single mesh per joint draws the pair.
    auto ropeGeometry = PrimitiveGeometry::merged(*PrimitiveGeometry::translated(*strand, {0, 0, size.z / 2}),
                                                  *PrimitiveGeometry::translated(*strand, {0, 0, -size.z / 2}));
    // Without a ground body the plank stays loose and has no ropes.
    b2Body* ground = _level ? _level->getGroundBody() : nullptr;
    if (!ground) return;
    for (int i = 0; i < 2; ++i) {
        // A quarter of the plank's length from its centre, along the plank.
        b2Vec2 offset(static_cast<float>(Level::toPhys(size.x * 0.25) * std::cos(a)),
                      static_cast<float>(Level::toPhys(size.x * 0.25) * std::sin(a)));
        // For a level plank 400 long the anchors lie 100 to either side of its centre.
        if (i == 0) offset = -offset;
        const b2Vec2 boardAnchor = body->GetPosition() + offset;
        const b2Vec2 groundAnchor = boardAnchor + b2Vec2(0, static_cast<float>(Level::toPhys(-ROPE_LENGTH)));
        b2DistanceJointDef def;
        def.Initialize(ground, body, groundAnchor, boardAnchor);
        // A spring, not a rod: it may stretch and slacken.
        def.minLength = 0;
        // Both limits are set after Initialize, which would otherwise reset them to the rest
        // length.
        def.maxLength = FLT_MAX;
        // Turns 5 Hz and a damping ratio of 0.6 into spring constants that suit the bodies'
        // masses.
        b2LinearStiffness(def.stiffness, def.damping, 5.0f, 0.6f, ground, body);
        auto* joint = static_cast<b2DistanceJoint*>(world->CreateJoint(&def));
        _joints.push_back({joint, std::make_shared<plat::scene::Mesh>(ropeGeometry, material)});
    }
}

void HangingBoard::update(double dt, int tick) {
    LevelObject::update(dt, tick);
    for (Rope& rope : _joints) {
        if (!rope.joint) continue;
        // The ropes join the scene only once the plank's mesh has a parent to share.
        if (!rope.mesh->parent() && mesh && mesh->parent()) mesh->parent()->addChild(rope.mesh);
        const b2Vec2 g = rope.joint->GetAnchorA();
        const b2Vec2 b = rope.joint->GetAnchorB();
        // The box is centred on its origin, so it goes midway between the anchors; its drawn
        // length stays fixed when the spring stretches.
        rope.mesh->position.x = Level::toWorld((g.x + b.x) / 2);
        rope.mesh->position.y = Level::toWorld((g.y + b.y) / 2) * Level::PHYS_Y_MOD;
        rope.mesh->rotation.z = -Vector2D(b.x - g.x, b.y - g.y).angleDegrees();
    }
}

void HangingBoard::forgetBodies() {
    // The joints went with the world; null makes update skip them.
    for (Rope& rope : _joints) rope.joint = nullptr;
    LevelObject::forgetBodies();
}
