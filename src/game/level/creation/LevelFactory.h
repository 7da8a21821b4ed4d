#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/level/creation/LevelFactoryBase.h"
#include "platform/scene/Vec3.h"

class LevelObject;

// The factory of every course: the vehicle and the objects of the object list, each made by
// the first name prefix that matches.
class LevelFactory : public LevelFactoryBase {
public:
    using Vec3 = plat::scene::Vec3;
    using Maker = std::shared_ptr<LevelObject> (LevelFactory::*)(Vec3& pos, const Vec3& rot, const Vec3& size);

    LevelFactory(Game* game, Level* level) : LevelFactoryBase(game, level) {}

    std::shared_ptr<Vehicle> createVehicle() override;
    // A list that is not XML, or an entry whose pos, rot or size is not three numbers, breaks
    // the course; so does a list without a checkpoint.
    void parseObjects(const std::string& text) override;

    // "1,2,3" into three finite numbers; false for anything else.
    static bool parseTriple(const std::string& text, Vec3* out);
    // The maker for a name (first matching prefix); null when none matches.
    static Maker makerFor(const std::string& name, std::string* prefix = nullptr);

protected:
    std::shared_ptr<Vehicle> vehicleForProgress() const override { return _vehicle; }

private:
    std::shared_ptr<LevelObject> makePickup(Vec3& pos, const Vec3& rot, const Vec3& size);
    std::shared_ptr<LevelObject> makeCheckpoint(Vec3& pos, const Vec3& rot, const Vec3& size);
    std::shared_ptr<LevelObject> makeDeathSurface(Vec3& pos, const Vec3& rot, const Vec3& size);
    std::shared_ptr<LevelObject> makeGoal(Vec3& pos, const Vec3& rot, const Vec3& size);
    std::shared_ptr<LevelObject> makeFinishSign(Vec3& pos, const Vec3& rot, const Vec3& size);
    std::shared_ptr<LevelObject> makeLevelCompletePos(Vec3& pos, const Vec3& rot, const Vec3& size);
    std::shared_ptr<LevelObject> makeMakePortal(Vec3& pos, const Vec3& rot, const Vec3& size);
    // Kinds whose makers are not in this build: the entry makes nothing and is traced.
    std::shared_ptr<LevelObject> makeNotBuilt(Vec3& pos, const Vec3& rot, const Vec3& size);

    std::shared_ptr<Vehicle> _vehicle;
    std::string _currentName;
};
