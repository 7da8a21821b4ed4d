#include "game/level/objects/BreakableWall.h"

#include "game/MaterialLibrary.h"
#include "game/level/Level.h"
#include "game/level/creation/LevelFactoryBase.h"
#include "util/misc/Updater.h"

BreakableWall::~BreakableWall() { cancelSwitchOff(); }

void BreakableWall::setup(Vec3& p, const Vec3& rot, const Vec3& size, b2World* world, LevelFactoryBase* factory) {
    LevelObject::setup(p, rot, size, world, factory);
    body = LevelFactoryBase::makeStaticBox(world, p.x, p.y, size.x / 2, size.y / 2);
    // Seen from the side the wall is a plane standing across the course.
    mesh = std::make_shared<plat::scene::Mesh>(plat::scene::Geometry::plane(static_cast<float>(size.z), static_cast<float>(size.y)),
                                               MaterialLibrary::getMaterial("breakable_wall"));
    mesh->rotation.y = 90;
    mesh->position.z = p.z;
}

void BreakableWall::cancelSwitchOff() { Updater::getInstance().removeDelayedCalls(this); }

void BreakableWall::reset(CheckPoint*) {
    // A switch-off still pending from before the reset must not take the re-armed wall away.
    cancelSwitchOff();
    switchOn(_tag);
}

void BreakableWall::update(double, int) {
    if (body && body->IsEnabled()) syncMeshFromBody();
}

void BreakableWall::onContactAction(ContactAction* action) {
    ExplodableLevelObject::onContactAction(action);
    // Inside the step the world is locked; the wall goes a little later.
    Updater::getInstance().delayedCall([this] { switchOff(); }, FRAMES_UNTIL_GONE, this);
}

void BreakableWall::forgetBodies() {
    cancelSwitchOff();
    ExplodableLevelObject::forgetBodies();
}
