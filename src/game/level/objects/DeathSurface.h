#pragma once
#include <memory>

#include "game/level/ContactAction.h"
#include "game/level/objects/LevelObject.h"

// An invisible static box: touching it raises "death". After one fires, every death surface
// of the run stays silent until the next reset.
class DeathSurface : public LevelObject {
public:
    ~DeathSurface() override;
    void setup(Vec3& pos, const Vec3& rot, const Vec3& size, b2World* world, LevelFactoryBase* factory) override;
    void reset(CheckPoint* checkpoint) override;
    void update(double, int) override {}
    void onContactAction(ContactAction* action) override;

private:
    std::unique_ptr<ContactAction> _tag;
    b2World* _world = nullptr;
};
