/*
 * Builds the objects of a course from its XML object list and hands them to the level.
 * parseObjects first checks the number of entries and their kinds, then walks the entries in file
 * order: it reads and checks three vectors, finds a maker by name prefix, calls it and adds the
 * result to the level. A maker typically creates the object and runs its setup against the level's
 * physics world; it returns null when nothing is to join the level's list. Checks shared by
 * several kinds sit in the two template makers. The game, the level and its world must exist
 * before any maker runs.
 */
#include "game/level/creation/LevelFactory.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "dataDef/LevelData.h"
#include "game/DynamicGameMeshLibrary.h"
#include "game/Game.h"
#include "game/level/Level.h"
#include "game/level/objects/Barrel.h"
#include "game/level/objects/Board.h"
#include "game/level/objects/BoatObstacle.h"
#include "game/level/objects/BreakableWall.h"
#include "game/level/objects/CarObstacle.h"
#include "game/level/objects/CheckPoint.h"
#include "game/level/objects/Container.h"
#include "game/level/objects/DeathSurface.h"
#include "game/level/objects/Goal.h"
#include "game/level/objects/HangingBoard.h"
#include "game/level/objects/LevelCompletePanelPos.h"
#include "game/level/objects/MovingRoller.h"
#include "game/level/objects/PrimitiveGeometry.h"
#include "game/level/objects/Roller.h"
#include "game/level/objects/SnowGroomerObstacle.h"
#include "game/level/objects/TelephoneBoothObstacle.h"
#include "game/level/objects/TippingBoard.h"
#include "game/level/objects/TireObstacle.h"
#include "game/level/pickups/PortalPickup.h"
#include "game/level/pickups/ScorePickup.h"
#include "game/level/vehicle/Vehicle.h"
#include "game/level/creation/CourseLimits.h"
#include "util/misc/Debug.h"
#include "platform/core/SafeText.h"

// The factory keeps a shared reference of its own beside the one it returns. A second call
// replaces the kept vehicle, while earlier callers still hold theirs.
std::shared_ptr<Vehicle> LevelFactory::createVehicle() {
    _vehicle = std::make_shared<Vehicle>(_game, _level->getWorld());
    return _vehicle;
}

// Reads "x,y,z" into out, which is written only when all three numbers are good. " 1, 2 ,3" reads
// as (1, 2, 3); an empty text, as from a missing XML element, fails.
bool LevelFactory::parseTriple(const std::string& text, Vec3* out) {
    double v[3];
    size_t from = 0;
    for (int i = 0; i < 3; ++i) {
        size_t at = text.find(',', from);
        // The first two fields must end in a comma and the third must not: "1,2" fails on the
        // second field, "1,2,3,4" on the third.
        if ((i < 2) != (at != std::string::npos)) return false;
        std::string field = text.substr(from, i < 2 ? at - from : std::string::npos);
        // Surrounding blanks are allowed; anything else around the number is not.
        const size_t a = field.find_first_not_of(" \t\r\n"), b = field.find_last_not_of(" \t\r\n");
        // A field of nothing but blanks counts as missing, not as zero.
        if (a == std::string::npos) return false;
        field = field.substr(a, b - a + 1);
        char* end = nullptr;
        v[i] = std::strtod(field.c_str(), &end);
        if (end != field.c_str() + field.size() || !std::isfinite(v[i])) return false;
        // After the third field at is npos and the sum wraps to 0, but the loop ends there and
        // from is not read again.
        from = at + 1;
    }
    *out = {v[0], v[1], v[2]};
    return true;
}

// Finds the maker whose prefix starts the name, and reports that prefix when the caller asks for
// it. Null means that the entry makes no object.
LevelFactory::Maker LevelFactory::makerFor(const std::string& name, std::string* prefix) {
    static const std::vector<std::pair<std::string, Maker>> table = {
        {LevelObject::TYPE_PICKUP_SCORE, &LevelFactory::makePickup},
        {LevelObject::TYPE_CHECKPOINT, &LevelFactory::makeCheckpoint},
        {LevelObject::TYPE_CAR, &LevelFactory::makeCarObstacle},
        {LevelObject::TYPE_BOAT, &LevelFactory::makeBoatObstacle},
        {LevelObject::TYPE_TELEPHONEBOOTH, &LevelFactory::makeTelephoneBoothObstacle},
        {LevelObject::TYPE_SNOW_GROOMER, &LevelFactory::makeSnowGroomerObstacle},
        {LevelObject::TYPE_DEATH, &LevelFactory::makeDeathSurface},
        {LevelObject::TYPE_CONTAINER, &LevelFactory::makeContainer},
        {LevelObject::TYPE_BARREL, &LevelFactory::makeBarrel},
        {LevelObject::TYPE_TIRE, &LevelFactory::makeTire},
        {LevelObject::TYPE_BOARD, &LevelFactory::makeBoard},
        {LevelObject::TYPE_TIPPING_BOARD, &LevelFactory::makeTippingBoard},
        {LevelObject::TYPE_ROLLER, &LevelFactory::makeRoller},
        {LevelObject::TYPE_MOVING_ROLLER, &LevelFactory::makeMovingRoller},
        {LevelObject::TYPE_BREAKABLE_WALL, &LevelFactory::makeBreakableWall},
        {LevelObject::TYPE_HANGING_BOARD, &LevelFactory::makeHangingBoard},
        {LevelObject::TYPE_GOAL, &LevelFactory::makeGoal},
        {LevelObject::TYPE_FINISH_SIGN, &LevelFactory::makeFinishSign},
        {LevelObject::TYPE_LEVEL_COMPLETE_PANEL, &LevelFactory::makeLevelCompletePos},
        {LevelObject::TYPE_PORTAL, &LevelFactory::makeMakePortal},
    };
    // The first match wins, so the order of the table counts wherever one prefix begins another:
    // the longer one has to stand first.
    for (const auto& [p, maker] : table) {
        if (name.starts_with(p)) {
            if (prefix) *prefix = p;
            return maker;
        }
    }
    return nullptr;
}

// Failures in the checks before the main loop leave the level untouched. A failure inside the
// loop, or the missing checkpoint at its end, comes after earlier entries have already been added
// to the level.
void LevelFactory::parseObjects(const std::string& text) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) return fail(std::string("the object list does not parse as XML: ") + parsed.description());
    const pugi::xml_node root = doc.document_element();
    size_t count = 0;
    for (pugi::xml_node obj = root.child("obj"); obj; obj = obj.next_sibling("obj")) ++count;
    if (count > CourseLimits::MAX_OBJECTS)
        return fail("the object list holds " + std::to_string(count) + " objects, more than the " +
                    std::to_string(CourseLimits::MAX_OBJECTS) + " a course may hold");
    // The kinds are counted before anything is made: a course that could not keep its frames
    // is refused whole.
    std::vector<std::string> kinds;
    for (pugi::xml_node obj : root.children("obj")) {
        std::string prefix;
        // Counts by name alone, so entries whose maker later returns null, such as a finish sign
        // or a board too small for a body, still use up their group's limit.
        if (makerFor(obj.child("name").text().get(), &prefix)) kinds.push_back(prefix);
    }
    if (const std::string why = CourseLimits::tooMany(kinds); !why.empty()) return fail(why);
    int index = 0;
    bool hasCheckpoint = false;
    for (pugi::xml_node obj : root.children("obj")) {
        // Counts from 1 and includes entries without a maker, so the number in a message matches
        // the entry's place in the file.
        ++index;
        const std::string name = obj.child("name").text().get();
        const std::string where = "object " + std::to_string(index) + " (" + plat::SafeText::quote(name) + ")";
        Vec3 pos, rot, size;
        const char* fields[3] = {"pos", "rot", "size"};
        Vec3* outs[3] = {&pos, &rot, &size};
        const double limits[3] = {CourseLimits::MAX_COORDINATE, CourseLimits::MAX_ROTATION, CourseLimits::MAX_SIZE};
        // Runs before the maker is looked up, so an entry that makes no object must still carry
        // three readable vectors within their limits, or the whole list is refused.
        for (int i = 0; i < 3; ++i) {
            const std::string t = obj.child(fields[i]).text().get();
            if (!parseTriple(t, outs[i])) return fail(where + " has an unreadable " + fields[i] + " " + plat::SafeText::quote(t));
            const double v[3] = {outs[i]->x, outs[i]->y, outs[i]->z};
            for (int k = 0; k < 3; ++k) {
                const std::string why = CourseLimits::outside(std::string(fields[i]) + " " + "xyz"[k], v[k], limits[i]);
                if (!why.empty()) return fail(where + ": " + why);
            }
        }
        // z changes sign on the way in: 5 in the file becomes -5 here. The limits tested above are
        // symmetric, so they hold for the flipped value too; rot and size pass unchanged.
        Vec3 position{pos.x, pos.y, -pos.z};
        Maker maker = makerFor(name);
        if (!maker) continue;
        // Set before the maker runs, because the makers' skip messages name the entry through it.
        _currentName = name;
        // The maker gets position by non-const reference, so a change made to it there also
        // reaches the setPos call below.
        std::shared_ptr<LevelObject> made = (this->*maker)(position, rot, size);
        // Null is no error here: the entry is skipped and the walk goes on.
        if (!made) continue;
        made->setNameID(name);
        _level->addObject(made);
        made->setPos(position);
        // Judged by the object made, not by the entry's name.
        hasCheckpoint = hasCheckpoint || dynamic_cast<CheckPoint*>(made.get()) != nullptr;
    }
    if (!hasCheckpoint) fail("the object list has no checkpoint");
}

std::shared_ptr<LevelObject> LevelFactory::makePickup(Vec3& pos, const Vec3& rot, const Vec3& size) {
    auto p = std::make_shared<ScorePickup>();
    p->setup(pos, rot, size, _level->getWorld(), this);
    // Without a scene the pickup is still made and set up; only the link to the scene is left out.
    if (auto scene = _game->getGraphicsComponents().getScene()) p->setScene(*scene);
    return p;
}

std::shared_ptr<LevelObject> LevelFactory::makeMakePortal(Vec3& pos, const Vec3& rot, const Vec3& size) {
    auto p = std::make_shared<PortalPickup>();
    p->setup(pos, rot, size, _level->getWorld(), this);
    if (auto scene = _game->getGraphicsComponents().getScene()) p->setScene(*scene);
    return p;
}

std::shared_ptr<LevelObject> LevelFactory::makeCheckpoint(Vec3& pos, const Vec3& rot, const Vec3& size) {
    auto c = std::make_shared<CheckPoint>();
    c->setup(pos, rot, size, _level->getWorld(), this);
    return c;
}

namespace {

// Smaller full extents give Box2D a polygon without area.
constexpr double MIN_BODY_EXTENT = 0.1;

} // namespace

// Shared path for kinds whose body is shaped by the entry's size. The trailing arguments go to T's
// constructor; a null return makes parseObjects skip the entry.
template <class T, class... Args>
std::shared_ptr<LevelObject> LevelFactory::makeSized(Vec3& pos, const Vec3& rot, const Vec3& size, bool needsHeight, Args&&... args) {
    // Written as negated comparisons so that a not-a-number extent is refused as well. With
    // needsHeight, a size of 5,0.05 is skipped; without it, the same size passes because only x
    // counts.
    if (!(size.x >= MIN_BODY_EXTENT) || (needsHeight && !(size.y >= MIN_BODY_EXTENT))) {
        Debug::print("LevelFactory.makeSized(): \"" + _currentName + "\" is too small to have a body (size " +
                     std::to_string(size.x) + "," + std::to_string(size.y) + "), skipped", "FF3333");
        return nullptr;
    }
    auto o = std::make_shared<T>(std::forward<Args>(args)...);
    // Jointed kinds hang on the level's ground body while they are set up.
    o->setLevel(_level);
    // Comes after setLevel, since a setup that hangs joints needs the level to reach its ground
    // body.
    o->setup(pos, rot, size, _level->getWorld(), this);
    return o;
}

// Shared path for obstacles that depend on a model being loaded. If the library lacks it, the
// entry is skipped with a message and the rest of the course still builds.
template <class T>
std::shared_ptr<LevelObject> LevelFactory::makeSmashable(const std::string& model, Vec3& pos, const Vec3& rot, const Vec3& size) {
    if (!DynamicGameMeshLibrary::hasModel(model)) {
        // The level data may be null; the message then shows an empty environment name.
        const LevelData* data = _game->getLevelData().get();
        Debug::print("LevelFactory.makeSmashable(): \"" + _currentName + "\" is not a kind of the \"" +
                     (data ? data->environment : std::string()) + "\" environment, skipped", "FF3333");
        return nullptr;
    }
    auto o = std::make_shared<T>(_game->random());
    o->setup(pos, rot, size, _level->getWorld(), this);
    return o;
}

// The model name serves only the availability check in makeSmashable and is not passed to the
// obstacle.
std::shared_ptr<LevelObject> LevelFactory::makeCarObstacle(Vec3& pos, const Vec3& rot, const Vec3& size) {
    return makeSmashable<CarObstacle>("car_red", pos, rot, size);
}

std::shared_ptr<LevelObject> LevelFactory::makeBoatObstacle(Vec3& pos, const Vec3& rot, const Vec3& size) {
    return makeSmashable<BoatObstacle>("boat", pos, rot, size);
}

std::shared_ptr<LevelObject> LevelFactory::makeTelephoneBoothObstacle(Vec3& pos, const Vec3& rot, const Vec3& size) {
    return makeSmashable<TelephoneBoothObstacle>("telephonebooth", pos, rot, size);
}

std::shared_ptr<LevelObject> LevelFactory::makeSnowGroomerObstacle(Vec3& pos, const Vec3& rot, const Vec3& size) {
    return makeSmashable<SnowGroomerObstacle>("snowgroomer", pos, rot, size);
}

std::shared_ptr<LevelObject> LevelFactory::makeDeathSurface(Vec3& pos, const Vec3& rot, const Vec3& size) {
    return makeSized<DeathSurface>(pos, rot, size, true);
}

std::shared_ptr<LevelObject> LevelFactory::makeContainer(Vec3& pos, const Vec3& rot, const Vec3& size) {
    return makeSized<Container>(pos, rot, size, true);
}

// Barrels do not go through makeSized, so its minimum extent does not apply to them.
std::shared_ptr<LevelObject> LevelFactory::makeBarrel(Vec3& pos, const Vec3& rot, const Vec3& size) {
    auto b = std::make_shared<Barrel>(_game->random());
    b->setup(pos, rot, size, _level->getWorld(), this);
    return b;
}

std::shared_ptr<LevelObject> LevelFactory::makeTire(Vec3& pos, const Vec3& rot, const Vec3& size) {
    auto t = std::make_shared<TireObstacle>(_game->random());
    t->setup(pos, rot, size, _level->getWorld(), this);
    return t;
}

std::shared_ptr<LevelObject> LevelFactory::makeBoard(Vec3& pos, const Vec3& rot, const Vec3& size) {
    return makeSized<Board>(pos, rot, size, true);
}

std::shared_ptr<LevelObject> LevelFactory::makeTippingBoard(Vec3& pos, const Vec3& rot, const Vec3& size) {
    return makeSized<TippingBoard>(pos, rot, size, true);
}

// Passes false for needsHeight: only size.x has to reach the minimum extent, and size.y may be
// anything within the course limits.
std::shared_ptr<LevelObject> LevelFactory::makeRoller(Vec3& pos, const Vec3& rot, const Vec3& size) {
    return makeSized<Roller>(pos, rot, size, false, _game->random());
}

std::shared_ptr<LevelObject> LevelFactory::makeMovingRoller(Vec3& pos, const Vec3& rot, const Vec3& size) {
    return makeSized<MovingRoller>(pos, rot, size, false, _game->random());
}

std::shared_ptr<LevelObject> LevelFactory::makeBreakableWall(Vec3& pos, const Vec3& rot, const Vec3& size) {
    return makeSized<BreakableWall>(pos, rot, size, true);
}

std::shared_ptr<LevelObject> LevelFactory::makeHangingBoard(Vec3& pos, const Vec3& rot, const Vec3& size) {
    return makeSized<HangingBoard>(pos, rot, size, true, _game->random());
}

// Runs no setup and ignores rotation and size. Only x and z are copied here; the full position
// follows when parseObjects calls setPos.
std::shared_ptr<LevelObject> LevelFactory::makeGoal(Vec3& pos, const Vec3&, const Vec3&) {
    auto g = std::make_shared<Goal>();
    g->pos.x = pos.x;
    g->pos.z = pos.z;
    return g;
}

// The sign is scenery only: it goes straight into the graphics, and the null return keeps it off
// the level's object list, so it gets no setPos and no name.
std::shared_ptr<LevelObject> LevelFactory::makeFinishSign(Vec3& pos, const Vec3&, const Vec3& size) {
    auto sign = DynamicGameMeshLibrary::getModel("finishsign");
    // Lowers the model by half the entry's height: y 10 with height 4 places it at 8. The entry's
    // depth is dropped in favour of 0.
    sign->position = {pos.x, pos.y - size.y / 2, 0};
    sign->rotation = {0, 0, 0};
    _game->getGraphicsComponents().addChild(sign);
    return nullptr;
}

// No prefix in the maker table leads here, and the object is not added to the level: both the call
// and the adding are up to the caller.
std::shared_ptr<LevelObject> LevelFactory::makeCylinderObstacle(double x, double y) {
    auto o = std::make_shared<LevelObject>();
    // Spreads the cylinders in depth around 0: a draw of 0.25 gives -4 + 2 = -2.
    const double depth = -4 + _game->random().next() * 8;
    o->mesh = std::make_shared<plat::scene::Mesh>(PrimitiveGeometry::cylinder(CYLINDER_RADIUS, CYLINDER_LENGTH, 10, true, true),
                                                  getDefaultDynamicMaterial());
    o->mesh->position = {x, y, depth};
    // The circle takes its radius in w, whereas the setup call below takes full extents, hence the
    // doubled radius there. Depth plays no part in the body.
    o->body = makeDynamicBody({.x = x, .y = y, .shape = BodyShape::Circle, .w = CYLINDER_RADIUS});
    // Its start pose, for the resets.
    Vec3 pos{x, y, depth};
    // Mesh and body are already in place, so the base class setup is called by its qualified name
    // with the same pose they were given.
    o->LevelObject::setup(pos, {0, 0, 0}, {2 * CYLINDER_RADIUS, 2 * CYLINDER_RADIUS, CYLINDER_LENGTH}, _level->getWorld(), this);
    return o;
}

std::shared_ptr<LevelObject> LevelFactory::makeLevelCompletePos(Vec3& pos, const Vec3& rot, const Vec3& size) {
    auto m = std::make_shared<LevelCompletePanelPos>();
    m->setup(pos, rot, size, _level->getWorld(), this);
    return m;
}
