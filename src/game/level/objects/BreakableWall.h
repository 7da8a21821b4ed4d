#pragma once
#include "game/level/objects/ExplodableLevelObject.h"

// A static wall across the course: the first touch raises "explode", it stays solid two more
// frames and is then gone until the next reset re-arms it where it stands.
class BreakableWall : public ExplodableLevelObject {
public:
    static constexpr int FRAMES_UNTIL_GONE = 2;

    ~BreakableWall() override;
    void setup(Vec3& pos, const Vec3& rot, const Vec3& size, b2World* world, LevelFactoryBase* factory) override;
    void reset(CheckPoint* checkpoint) override;
    void update(double dt, int tick) override;
    void onContactAction(ContactAction* action) override;
    int getScore() const override { return 0; }
    void forgetBodies() override;

private:
    void cancelSwitchOff();
};
