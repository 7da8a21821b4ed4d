#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "game/level/ContactAction.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Signal.h"
#include "platform/scene/Material.h"
#include "util/communication/MultiLoader.h"

class Game;
class Level;
class LevelData;
class OBJLoader;

// The outline of a course object's body.
enum class BodyShape {
    Circle,  // radius w
    Box,     // half extents w and h
    ClimbBox // a trapezoid on the box's bottom edge whose top edge is 20 % as long: a box the car can climb
};

// What makeDynamicBody builds, in world units.
struct DynamicBodyDef {
    double x = 0;
    double y = 0;
    BodyShape shape = BodyShape::Box;
    double w = 0; // half width, or the radius of a circle
    double h = 0; // half height
    double angle = 0; // radians, in physics orientation
    double density = 1;
    double friction = 1;
};
class Vehicle;
namespace plat {
class UrlLoader;
class ZipArchive;
}

// The course factory: takes the course zip apart one entry at a time, builds one mesh per
// material group, the course objects and the static ground, and reports its progress. A
// course that cannot be built is reported as broken (isBroken) instead of loading for ever.
// Every step runs on timers of the run's scheduler, all cancelled by kill().
class LevelFactoryBase {
public:
    static inline const std::string SHAPE_CIRCLE = "circle";
    static inline const std::string SHAPE_BOX = "box";
    static inline const std::string SHAPE_CLIMB_BOX = "climb_box";

    LevelFactoryBase(Game* game, Level* level);
    virtual ~LevelFactoryBase();
    LevelFactoryBase(const LevelFactoryBase&) = delete;
    LevelFactoryBase& operator=(const LevelFactoryBase&) = delete;

    virtual std::shared_ptr<Vehicle> createVehicle() = 0;
    // Starts the download of the course zip.
    void startLoading();
    virtual double getFactoryProgress() const;
    virtual void kill();

    // Makes the course's objects from the object list text.
    virtual void parseObjects(const std::string& text) = 0;
    // A dynamic body in the level's world with one fixture (restitution 0.2).
    b2Body* makeDynamicBody(const DynamicBodyDef& def);
    // The shape a constant names. Throws std::invalid_argument "unknown shape type!" for any other.
    static BodyShape shapeNamed(const std::string& name);
    // A static body with one fixture of the ground's material (friction 1, restitution 0.1).
    static b2Body* makeStaticBody(b2World* world, const b2Vec2& position, double angle, const b2Shape& shape);
    // A static box at world (x, y) with half extents in world units.
    static b2Body* makeStaticBox(b2World* world, double x, double y, double halfW, double halfH, double angle = 0);
    plat::scene::MaterialPtr getDefaultDynamicMaterial() const { return _defaultDynamicMaterial; }

    bool isBroken() const { return !_brokenReason.empty(); }
    const std::string& getBrokenReason() const { return _brokenReason; }
    bool hasCompleted() const { return _hasCompleted; }
    bool bodiesCreated() const { return _bodiesCreated; }
    int materialGroupIndex() const { return _materialGroupIndex; }
    // The course's files by id (the first entry of an id wins): the zip's entries, or in the
    // loose-file mode what the loads brought. Its text, or none.
    const MultiLoader& multiLoader() const { return _multiLoader; }
    std::optional<std::string> storedText(const std::string& id) const;
    // The course is read from its zip (the shipped settings), not from loose files.
    bool readsZip() const { return _readsZip; }
    size_t groundPieces() const { return _groundPieces; }

    // Turns the zip's bytes into stored entries and starts handing them over.
    void startPopulate(const std::vector<uint8_t>& bytes);
    // Bytes of the course download so far and in all; both 0 until it reports them.
    double bytesLoaded() const { return _bytesLoaded; }
    double bytesTotal() const { return _bytesTotal; }

protected:
    // The course cannot be built: trace it and stop every step.
    void fail(const std::string& reason);
    virtual void onMainComplete();
    virtual std::shared_ptr<Vehicle> vehicleForProgress() const = 0;
    plat::TaskGroup& tasks() { return *_tasks; }

    Game* _game;
    Level* _level;
    plat::scene::MaterialPtr _defaultDynamicMaterial;
    bool _bodiesCreated = false;
    int _materialGroupIndex = 0;
    bool _hasCompleted = false;
    bool _zipLoaded = false;
    double _bytesLoaded = 0, _bytesTotal = 0; // of the course download, once it reports them
    bool _killed = false;

private:
    void onAssetsLoaded(bool ok, const std::string& data, const std::string& error);
    void loadLooseFiles(const LevelData& data);
    void populateLoader();
    void startBuilding();
    void parseMaterialGroup();
    void waitForModelLib();
    void parseStatics(const std::string& text);

    std::unique_ptr<plat::TaskGroup> _tasks;
    // The material group being parsed.
    std::unique_ptr<OBJLoader> _groupLoader;
    plat::Connection _groupParsed, _groupFailed;
    std::unique_ptr<plat::UrlLoader> _zipLoader;
    std::unique_ptr<plat::ZipArchive> _zipFile;
    size_t _zipEntries = 0;
    MultiLoader _multiLoader;
    bool _readsZip = true;
    plat::Connection _looseComplete, _looseFailed;
    std::string _brokenReason;
    std::unique_ptr<ContactAction> _groundTag;
    size_t _groundPieces = 0;
};
