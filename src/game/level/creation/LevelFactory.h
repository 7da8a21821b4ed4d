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

    // A plain cylinder obstacle at world (x, y), made by no entry of the object list: a
    // rolling circle body of radius 4 with a closed 48-long cylinder along z in the default
    // material, at a random depth from -4 to 4. The caller adds it to the level.
    static constexpr double CYLINDER_RADIUS = 4;
    static constexpr double CYLINDER_LENGTH = 48;
    std::shared_ptr<LevelObject> makeCylinderObstacle(double x, double y);

    // "1,2,3" into three finite numbers; false for anything else.
    static bool parseTriple(const std::string& text, Vec3* out);
    // The maker for a name (first matching prefix); null when none matches.
    static Maker makerFor(const std::string& name, std::string* prefix = nullptr);

protected:
    std::shared_ptr<Vehicle> vehicleForProgress() const override { return _vehicle; }

private:
    std::shared_ptr<LevelObject> makePickup(Vec3& pos, const Vec3& rot, const Vec3& size);
    std::shared_ptr<LevelObject> makeCheckpoint(Vec3& pos, const Vec3& rot, const Vec3& size);
    std::shared_ptr<LevelObject> makeCarObstacle(Vec3& pos, const Vec3& rot, const Vec3& size);
    std::shared_ptr<LevelObject> makeBoatObstacle(Vec3& pos, const Vec3& rot, const Vec3& size);
    std::shared_ptr<LevelObject> makeTelephoneBoothObstacle(Vec3& pos, const Vec3& rot, const Vec3& size);
    std::shared_ptr<LevelObject> makeSnowGroomerObstacle(Vec3& pos, const Vec3& rot, const Vec3& size);
    std::shared_ptr<LevelObject> makeDeathSurface(Vec3& pos, const Vec3& rot, const Vec3& size);
    std::shared_ptr<LevelObject> makeContainer(Vec3& pos, const Vec3& rot, const Vec3& size);
    std::shared_ptr<LevelObject> makeBarrel(Vec3& pos, const Vec3& rot, const Vec3& size);
    std::shared_ptr<LevelObject> makeTire(Vec3& pos, const Vec3& rot, const Vec3& size);
    std::shared_ptr<LevelObject> makeBoard(Vec3& pos, const Vec3& rot, const Vec3& size);
    std::shared_ptr<LevelObject> makeTippingBoard(Vec3& pos, const Vec3& rot, const Vec3& size);
    std::shared_ptr<LevelObject> makeRoller(Vec3& pos, const Vec3& rot, const Vec3& size);
    std::shared_ptr<LevelObject> makeMovingRoller(Vec3& pos, const Vec3& rot, const Vec3& size);
    std::shared_ptr<LevelObject> makeBreakableWall(Vec3& pos, const Vec3& rot, const Vec3& size);
    std::shared_ptr<LevelObject> makeHangingBoard(Vec3& pos, const Vec3& rot, const Vec3& size);
    std::shared_ptr<LevelObject> makeGoal(Vec3& pos, const Vec3& rot, const Vec3& size);
    std::shared_ptr<LevelObject> makeFinishSign(Vec3& pos, const Vec3& rot, const Vec3& size);
    std::shared_ptr<LevelObject> makeLevelCompletePos(Vec3& pos, const Vec3& rot, const Vec3& size);
    std::shared_ptr<LevelObject> makeMakePortal(Vec3& pos, const Vec3& rot, const Vec3& size);
    // Sets up an object of a kind whose body follows the listed size, or skips the entry
    // with a trace when that size cannot make a body (dimensions too small or negative).
    template <class T, class... Args>
    std::shared_ptr<LevelObject> makeSized(Vec3& pos, const Vec3& rot, const Vec3& size, bool needsHeight, Args&&... args);
    // Sets up a smashable vehicle when the course's environment has its model; otherwise
    // the entry is skipped with a trace.
    template <class T>
    std::shared_ptr<LevelObject> makeSmashable(const std::string& model, Vec3& pos, const Vec3& rot, const Vec3& size);

    std::shared_ptr<Vehicle> _vehicle;
    std::string _currentName;
};
