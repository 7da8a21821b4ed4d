/*
 * Builds a stretched plank with a light box body and pins its centre to the level's ground body by
 * a revolute joint. The joint gets no limit or motor, so the plank tips freely.
 */
#include "game/level/objects/TippingBoard.h"

#include "game/DynamicGameMeshLibrary.h"
#include "game/level/Level.h"
#include "game/level/creation/LevelFactoryBase.h"

void TippingBoard::setup(Vec3& p, const Vec3& rot, const Vec3& size, b2World* world, LevelFactoryBase* factory) {
    LevelObject::setup(p, rot, size, world, factory);
    mesh = DynamicGameMeshLibrary::getModel("board");
    mesh->scale = {size.x / 20, size.y / 1, size.z / 10};
    body = factory->makeDynamicBody({.x = p.x, .y = p.y, .shape = BodyShape::Box, .w = size.x / 2, .h = size.y / 2, .density = 0.7, .friction = 2});
    b2Body* ground = _level ? _level->getGroundBody() : nullptr;
    // Without a level or ground body the plank stays an unpinned dynamic body and joint() returns
    // null.
    if (!ground) return;
    b2RevoluteJointDef def;
    def.Initialize(ground, body, body->GetPosition());
    _revJoint = static_cast<b2RevoluteJoint*>(world->CreateJoint(&def));
}

void TippingBoard::forgetBodies() {
    _revJoint = nullptr;
    LevelObject::forgetBodies();
}
