#include "game/level/objects/TippingBoard.h"

#include "game/DynamicGameMeshLibrary.h"
#include "game/level/Level.h"
#include "game/level/creation/LevelFactoryBase.h"

void TippingBoard::setup(Vec3& p, const Vec3& rot, const Vec3& size, b2World* world, LevelFactoryBase* factory) {
    LevelObject::setup(p, rot, size, world, factory);
    mesh = DynamicGameMeshLibrary::getModel("board");
    mesh->scale = {size.x / 20, size.y / 1, size.z / 10};
    body = factory->makeDynamicBody(p.x, p.y, LevelFactoryBase::SHAPE_BOX, size.x / 2, size.y / 2, 0, 0.7, 2);
    b2Body* ground = _level ? _level->getGroundBody() : nullptr;
    if (!ground) return;
    b2RevoluteJointDef def;
    def.Initialize(ground, body, body->GetPosition());
    _revJoint = static_cast<b2RevoluteJoint*>(world->CreateJoint(&def));
}

void TippingBoard::forgetBodies() {
    _revJoint = nullptr;
    LevelObject::forgetBodies();
}
