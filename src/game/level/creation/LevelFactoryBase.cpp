/*
 * Loads a course's files and turns them into meshes, objects and ground bodies, in steps that
 * start one another. The files land in _multiLoader, from the zip or from loose paths, and
 * startBuilding then starts two chains. parseMaterialGroup meshes one group after another, while
 * waitForModelLib waits for the model library and makes the objects and then the ground. The
 * chains meet at _bodiesCreated, and onMainComplete runs once both are done. fail() and kill() set
 * the states that later callbacks look at before going on.
 */
#include "game/level/creation/LevelFactoryBase.h"

#include <cmath>
#include <stdexcept>

#include "Config.h"
#include "dataDef/LevelData.h"
#include "dataDef/OBJLoader.h"
#include "game/DynamicGameMeshLibrary.h"
#include "game/Game.h"
#include "game/MaterialLibrary.h"
#include "game/level/Level.h"
#include "game/level/creation/CourseLimits.h"
#include "game/level/creation/CourseZipClassifier.h"
#include "game/level/creation/GroundOutline.h"
#include "game/level/vehicle/Vehicle.h"
#include "platform/net/UrlLoader.h"
#include "platform/zip/ZipArchive.h"
#include "util/misc/Debug.h"

namespace {
// Construction is spread over one-shot timers so that the loading overlay keeps drawing.
constexpr double ENTRY_TURN_MS = 30;
constexpr double FIRST_MODEL_CHECK_MS = 200;
constexpr double MODEL_CHECK_MS = 300;
constexpr double GROUND_WAIT_MS = 200;
} // namespace

LevelFactoryBase::LevelFactoryBase(Game* game, Level* level)
    : _game(game), _level(level), _multiLoader(game ? game->urlService() : nullptr) {
    _defaultDynamicMaterial = std::make_shared<plat::scene::Material>();
    _defaultDynamicMaterial->name = "default_dynamic";
    _defaultDynamicMaterial->textureName = "checker";
    _defaultDynamicMaterial->ambient = 0.6;
    _defaultDynamicMaterial->specular = 0.6;
    _defaultDynamicMaterial->ambientColor = 0x444444;
    // Without a game or a scheduler _tasks stays null. startLoading refuses such a run before any
    // step reaches tasks(), which dereferences the pointer without a test.
    if (game && game->scheduler()) _tasks = std::make_unique<plat::TaskGroup>(*game->scheduler());
}

// During destruction the virtual call reaches only this class's kill(), so a subclass that
// overrides kill() must undo its own registrations in its own destructor.
LevelFactoryBase::~LevelFactoryBase() { kill(); }

// Can run more than once, as the destructor calls it again. The flag is set first, so a callback
// that still arrives while the loaders are being stopped returns early. The group's connections
// are dropped before the loader they listen to.
void LevelFactoryBase::kill() {
    _killed = true;
    if (_tasks) _tasks->cancelAll();
    _groupParsed.reset();
    _groupFailed.reset();
    _groupLoader.reset();
    if (_zipLoader) _zipLoader->cancel();
}

// Keeps the first reason only: later calls, and calls after kill(), change nothing. The reason
// must not be empty, because isBroken() is just a test for a non-empty text.
void LevelFactoryBase::fail(const std::string& reason) {
    if (isBroken() || _killed) return;
    _brokenReason = reason;
    Debug::print("LevelFactoryBase.fail() - the course cannot be built: " + reason, "FF3333");
    if (_tasks) _tasks->cancelAll();
    if (_zipLoader) _zipLoader->cancel();
}

void LevelFactoryBase::startLoading() {
    const LevelData* data = _game ? _game->getLevelData().get() : nullptr;
    if (!data) return fail("no course is selected");
    if (!_tasks) return fail("the run has no scheduler");
    if (!Config::loadLevelZip) return loadLooseFiles(*data);
    Debug::print("LevelFacotory.loadLevelZip() " + data->zipPath);
    plat::UrlService* urls = _game->urlService();
    if (!urls) return fail("the run has no file loader for " + data->zipPath);
    // The loader is a member so that it outlives this call and kill() or fail() can cancel it; its
    // callback holds a plain this.
    _zipLoader = std::make_unique<plat::UrlLoader>(*urls);
    plat::UrlRequest req(data->zipPath);
    _zipLoader->load(req, [this](const plat::UrlResponse& r) { onAssetsLoaded(r.ok, r.data, r.error); });
}

void LevelFactoryBase::loadLooseFiles(const LevelData& data) {
    // The course's files one by one from their own paths, no zip: the groups as bytes, the
    // ground outline and the object list as text.
    _readsZip = false;
    // Both listeners are in place before the first addLoad, so a result that comes at once is
    // still heard. The completion handler drops both, so that a further signal cannot start the
    // building twice.
    _looseComplete = _multiLoader.notifier().complete.scoped([this] {
        if (_killed || isBroken()) return;
        _looseComplete.reset();
        _looseFailed.reset();
        startBuilding();
    });
    _looseFailed = _multiLoader.notifier().failed.scoped([this](const std::string& why) { fail("a course file cannot be loaded: " + why); });
    // Each file within the cap of its kind, as the entries of a zip are.
    for (const std::string& path : data.materialGroups)
        _multiLoader.addLoad(LevelData::getIDFromPath(path), path, true, CourseLimits::MAX_MESH_BYTES);
    // The same two ids are used for the zip's entries, so the building steps find the texts
    // without knowing where they came from.
    _multiLoader.addLoad(CourseZipClassifier::STATICS, data.staticsPath, false, CourseLimits::MAX_GROUND_BYTES);
    _multiLoader.addLoad(CourseZipClassifier::OBJECTS, data.objectsPath, false, CourseLimits::MAX_OBJECT_LIST_BYTES);
}

// Zip entries are stored as strings, while loose material groups are loaded as bytes, so both
// forms are tried. The caller gets its own copy, or none when the id is not stored.
std::optional<std::string> LevelFactoryBase::storedText(const std::string& id) const {
    if (const auto* text = _multiLoader.getDataAs<std::string>(id)) return *text;
    if (const auto* bytes = _multiLoader.getDataAs<std::vector<uint8_t>>(id)) return std::string(bytes->begin(), bytes->end());
    return std::nullopt;
}

void LevelFactoryBase::onAssetsLoaded(bool ok, const std::string& data, const std::string& error) {
    if (_killed) return;
    if (!ok) return fail("the course zip cannot be loaded: " + error);
    // The loader hands the course over whole: loaded and total bytes are known together.
    _bytesTotal = _bytesLoaded = static_cast<double>(data.size());
    startPopulate(std::vector<uint8_t>(data.begin(), data.end()));
}

void LevelFactoryBase::startPopulate(const std::vector<uint8_t>& bytes) {
    std::string error;
    // Only what this course uses is inflated, each entry within the cap of its kind.
    std::vector<std::string> groups;
    if (_game && _game->getLevelData())
        for (const std::string& path : _game->getLevelData()->materialGroups) groups.push_back(LevelData::getIDFromPath(path));
    auto zip = plat::ZipArchive::read(bytes.data(), bytes.size(), &error, CourseZipClassifier::zipLimits(&groups));
    if (!zip) return fail("the course zip cannot be read: " + error);
    _zipLoaded = true;
    _zipFile = std::make_unique<plat::ZipArchive>(std::move(*zip));
    _zipEntries = 0;
    populateLoader();
}

// Handles one entry per turn and comes back by timer; directories and skipped entries use up a
// turn too. A zip of 3 entries takes four turns: three for the entries and a fourth, at least 90
// ms after the first, that frees the zip and starts building.
void LevelFactoryBase::populateLoader() {
    if (_killed || isBroken()) return;
    if (_zipFile && _zipEntries < _zipFile->entries().size()) {
        plat::ZipEntry& e = _zipFile->entries()[_zipEntries++];
        Debug::print("LevelFactoryBase.populateMultiLoader() : File extracted from zip: " + e.name);
        if (!e.directory && !e.skipped) {
            if (auto id = CourseZipClassifier::idFor(e.name)) _multiLoader.addData(*id, std::string(e.bytes.begin(), e.bytes.end()));
            std::vector<uint8_t>().swap(e.bytes); // held once: the copy above is the one kept
        }
        tasks().setTimeout(ENTRY_TURN_MS, [this] { populateLoader(); });
        return;
    }
    _zipFile.reset();
    startBuilding();
}

void LevelFactoryBase::startBuilding() {
    const LevelData& data = *_game->getLevelData();
    // Everything the course needs must be there before anything is built.
    const std::string lacks = _readsZip ? "the course zip has no " : "the course's files have no ";
    for (const std::string& id : {CourseZipClassifier::STATICS, CourseZipClassifier::OBJECTS})
        if (!storedText(id)) return fail(lacks + id + " entry");
    for (const std::string& path : data.materialGroups) {
        const std::string id = LevelData::getIDFromPath(path);
        if (!storedText(id)) return fail(lacks + "mesh for the material group \"" + id + "\"");
    }
    // Both libraries must be started before the steps below: parseMaterialGroup takes materials
    // from one, and waitForModelLib asks the other whether it is ready.
    DynamicGameMeshLibrary::init(_game);
    MaterialLibrary::init(_game);
    parseMaterialGroup();
    // parseMaterialGroup can fail before it returns, and a broken course must not get a new timer
    // after fail() has cancelled the others.
    if (isBroken()) return;
    tasks().setTimeout(FIRST_MODEL_CHECK_MS, [this] { waitForModelLib(); });
}

// Meshes the group at _materialGroupIndex and is called again by that group's completion handler,
// so groups are built strictly one at a time and in list order. Past the last group it becomes a
// poll for the ground bodies.
void LevelFactoryBase::parseMaterialGroup() {
    if (_killed || isBroken()) return;
    const LevelData& data = *_game->getLevelData();
    const int n = static_cast<int>(data.materialGroups.size());
    if (_materialGroupIndex < n) {
        const std::string groupId = LevelData::getIDFromPath(data.materialGroups[static_cast<size_t>(_materialGroupIndex)]);
        const std::optional<std::string> text = storedText(groupId);
        if (!text) return fail("the course zip has no mesh for the material group \"" + groupId + "\"");
        Debug::print("LevelFactoryBase.parseMaterialGroup(): " + groupId + "  " + std::to_string(_materialGroupIndex) + "/" +
                     std::to_string(n) + ",  bodies created:" + (_bodiesCreated ? "true" : "false"));
        _groupLoader = std::make_unique<OBJLoader>(data.id + "_" + groupId, *_game->scheduler());
        // Connected before parseData below, so that a signal sent during that call is not lost.
        _groupFailed = _groupLoader->failed.scoped([this](const std::string& why) { fail(why); });
        _groupParsed = _groupLoader->assetComplete.scoped([this, groupId](const plat::scene::GeometryPtr& geometry) {
            if (_killed || isBroken() || !geometry) return;
            // Only the first geometry of a group file is its mesh.
            _groupParsed.reset();
            _groupFailed.reset();
            auto mesh = std::make_shared<plat::scene::Mesh>(geometry, MaterialLibrary::getMaterial(groupId));
            mesh->name = groupId;
            // The first group is the road's own ground. It lies under all it could shade and
            // covers most of the shadow map, so it takes shadows but casts none.
            if (_materialGroupIndex == 0) mesh->castsShadows = false;
            _game->getGraphicsComponents().addChild(mesh);
            // Must move on before the call below, which picks the next group by it. Until then
            // index 0 still marks the ground mesh, and getFactoryProgress reads the same count.
            ++_materialGroupIndex;
            parseMaterialGroup();
        });
        _groupLoader->parseData(*text);
        return;
    }
    // The groups can be finished before the model library is ready. Completion then waits for
    // parseStatics, looking again every 200 ms.
    if (_bodiesCreated) {
        Debug::print("LevelFactoryBase.parseMaterialGroup(): all done!");
        onMainComplete();
    } else {
        Debug::print("LevelFactoryBase.parseMaterialGroup(): sleep in wait for bodies");
        tasks().setTimeout(GROUND_WAIT_MS, [this] { parseMaterialGroup(); });
    }
}

void LevelFactoryBase::waitForModelLib() {
    if (_killed || isBroken()) return;
    if (!DynamicGameMeshLibrary::isReady()) {
        tasks().setTimeout(MODEL_CHECK_MS, [this] { waitForModelLib(); });
        return;
    }
    // Objects come before the ground because parseStatics ends by setting _bodiesCreated: once
    // that flag is up, the objects have been made as well. A broken object list stops the course
    // before it gets any ground.
    parseObjects(storedText(CourseZipClassifier::OBJECTS).value_or(""));
    if (isBroken()) return;
    parseStatics(storedText(CourseZipClassifier::STATICS).value_or(""));
}

void LevelFactoryBase::parseStatics(const std::string& text) {
    std::vector<GroundOutline::Piece> pieces;
    std::string error;
    bool openTail = false;
    if (!GroundOutline::parse(text, &pieces, &error, &openTail)) return fail(error);
    // Without ground the car would fall for ever.
    if (pieces.empty()) return fail("the ground outline holds no piece of ground");
    if (openTail) Debug::print("LevelFactoryBase.parseStatics(): the last run of vertex lines is not closed and makes no ground");
    // Check every piece first: a broken course builds none of its ground.
    std::vector<GroundOutline::Polygon> polygons(pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i)
        if (!GroundOutline::makePolygon(pieces[i], &polygons[i], &error)) return fail(error);
    // One tag is shared by all ground bodies and owned by the factory.
    _groundTag = std::make_unique<ContactAction>(ContactAction::TYPE_TRAIL, false, nullptr);
    b2World* world = _level->getWorld();
    for (const GroundOutline::Polygon& p : polygons) {
        b2PolygonShape shape;
        // Box2D takes these points relative to the body's position, which is the piece's centre.
        shape.Set(p.points.data(), static_cast<int32>(p.points.size()));
        b2Body* body = makeStaticBody(world, p.centre, 0, shape);
        PhysicsTag::attach(body, _groundTag.get());
        ++_groundPieces;
    }
    // Releases parseMaterialGroup from its wait, so it must stay the last step here.
    _bodiesCreated = true;
}

void LevelFactoryBase::onMainComplete() {
    _hasCompleted = true;
    // The course's texts are meshes and bodies now; a long course's are over a megabyte.
    _multiLoader.releaseData();
    Debug::print("LevelFactoryBase.onMainComplete()");
}

// The mean of equally weighted stages: groups, bodies, vehicle and, for a zip, the download. With
// 5 groups, 2 of them meshed, the zip loaded and neither bodies nor vehicle ready, it is (0.5 + 0
// + 0 + 1) / 4, about 0.375.
double LevelFactoryBase::getFactoryProgress() const {
    const LevelData* data = _game ? _game->getLevelData().get() : nullptr;
    const double n = data ? static_cast<double>(data->materialGroups.size()) : 0;
    double groups;
    // A single group must not come this way, as n - 1 would be 0.
    if (n >= 2)
        groups = _materialGroupIndex / (n - 1);
    else
        groups = _materialGroupIndex >= n ? 1 : 0; // one group or none: done once all are meshed
    const double bodies = _bodiesCreated ? 1 : 0;
    auto v = vehicleForProgress();
    const double vehicle = v && v->isReady() ? 1 : 0;
    // Not a number until the download has reported its size: the whole progress is 0 then.
    // Loose files have no download and one stage less.
    const double zip = _readsZip ? _bytesLoaded / _bytesTotal : 0;
    const double stages = _readsZip ? 4 : 3;
    double p = (groups + bodies + vehicle + zip) / stages + 0.000001;
    if (!std::isfinite(p)) p = 0;
    // With 5 groups the group stage already reads 4 / 4 = 1 while the last one is still being
    // parsed. If the other stages are done too, the sum gives 1.000001, which is held at 0.95
    // until onMainComplete has run.
    if (p >= 1 && !_hasCompleted) p = 0.95;
    return p;
}

BodyShape LevelFactoryBase::shapeNamed(const std::string& name) {
    if (name == SHAPE_CIRCLE) return BodyShape::Circle;
    if (name == SHAPE_BOX) return BodyShape::Box;
    if (name == SHAPE_CLIMB_BOX) return BodyShape::ClimbBox;
    throw std::invalid_argument("unknown shape type!");
}

// The position is in physics units here, unlike in makeStaticBox, which converts from world units.
// Box2D clones the shape into the fixture, so the caller's shape may be a local; the world owns
// the returned body.
b2Body* LevelFactoryBase::makeStaticBody(b2World* world, const b2Vec2& position, double angle, const b2Shape& shape) {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = position;
    def.angle = static_cast<float>(angle);
    b2Body* body = world->CreateBody(&def);
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.density = 0;
    fd.friction = 1;
    fd.restitution = 0.1f;
    body->CreateFixture(&fd);
    return body;
}

// Takes half extents: a box 40 wide and 10 high is passed as 20 and 5.
b2Body* LevelFactoryBase::makeStaticBox(b2World* world, double x, double y, double halfW, double halfH, double angle) {
    b2PolygonShape box;
    box.SetAsBox(static_cast<float>(Level::toPhys(halfW)), static_cast<float>(Level::toPhys(halfH)));
    return makeStaticBody(world, Level::toPhys(x, y), angle, box);
}

b2Body* LevelFactoryBase::makeDynamicBody(const DynamicBodyDef& d) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = Level::toPhys(d.x, d.y);
    def.angle = static_cast<float>(d.angle);
    b2Body* body = _level->getWorld()->CreateBody(&def);
    b2FixtureDef fd;
    fd.density = static_cast<float>(d.density);
    fd.friction = static_cast<float>(d.friction);
    fd.restitution = 0.2f;
    // Both shapes are declared outside the branches because fd.shape only points at one of them
    // until CreateFixture clones it.
    b2CircleShape circle;
    b2PolygonShape poly;
    if (d.shape == BodyShape::Circle) {
        // For a circle w is the radius and h is ignored.
        circle.m_radius = static_cast<float>(Level::toPhys(d.w));
        fd.shape = &circle;
    } else if (d.shape == BodyShape::Box) {
        poly.SetAsBox(static_cast<float>(Level::toPhys(d.w)), static_cast<float>(Level::toPhys(d.h)));
        fd.shape = &poly;
    } else {
        const float W = static_cast<float>(Level::toPhys(d.w)), H = static_cast<float>(Level::toPhys(d.h));
        // With W = 10 and H = 5 the narrow edge runs from -2 to 2 at y = -5 and the wide one from
        // -10 to 10 at y = 5.
        b2Vec2 v[4] = {b2Vec2(-0.2f * W, -H), b2Vec2(0.2f * W, -H), b2Vec2(W, H), b2Vec2(-W, H)};
        poly.Set(v, 4);
        fd.shape = &poly;
    }
    body->CreateFixture(&fd);
    body->ResetMassData();
    return body;
}
