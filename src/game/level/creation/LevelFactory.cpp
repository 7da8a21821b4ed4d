#include "game/level/creation/LevelFactory.h"

#include <cmath>
#include <cstdlib>

#include <pugixml.hpp>

#include "game/DynamicGameMeshLibrary.h"
#include "game/Game.h"
#include "game/level/Level.h"
#include "game/level/objects/CheckPoint.h"
#include "game/level/objects/DeathSurface.h"
#include "game/level/objects/Goal.h"
#include "game/level/objects/LevelCompletePanelPos.h"
#include "game/level/pickups/PortalPickup.h"
#include "game/level/pickups/ScorePickup.h"
#include "game/level/vehicle/Vehicle.h"
#include "util/misc/Debug.h"

std::shared_ptr<Vehicle> LevelFactory::createVehicle() {
    _vehicle = std::make_shared<Vehicle>(_game, _level->getWorld());
    return _vehicle;
}

bool LevelFactory::parseTriple(const std::string& text, Vec3* out) {
    double v[3];
    size_t from = 0;
    for (int i = 0; i < 3; ++i) {
        size_t at = text.find(',', from);
        if ((i < 2) != (at != std::string::npos)) return false;
        std::string field = text.substr(from, i < 2 ? at - from : std::string::npos);
        // Surrounding blanks are allowed; anything else around the number is not.
        const size_t a = field.find_first_not_of(" \t\r\n"), b = field.find_last_not_of(" \t\r\n");
        if (a == std::string::npos) return false;
        field = field.substr(a, b - a + 1);
        char* end = nullptr;
        v[i] = std::strtod(field.c_str(), &end);
        if (end != field.c_str() + field.size() || !std::isfinite(v[i])) return false;
        from = at + 1;
    }
    *out = {v[0], v[1], v[2]};
    return true;
}

LevelFactory::Maker LevelFactory::makerFor(const std::string& name, std::string* prefix) {
    static const std::vector<std::pair<std::string, Maker>> table = {
        {LevelObject::TYPE_PICKUP_SCORE, &LevelFactory::makePickup},
        {LevelObject::TYPE_CHECKPOINT, &LevelFactory::makeCheckpoint},
        {LevelObject::TYPE_CAR, &LevelFactory::makeNotBuilt},
        {LevelObject::TYPE_BOAT, &LevelFactory::makeNotBuilt},
        {LevelObject::TYPE_TELEPHONEBOOTH, &LevelFactory::makeNotBuilt},
        {LevelObject::TYPE_SNOW_GROOMER, &LevelFactory::makeNotBuilt},
        {LevelObject::TYPE_DEATH, &LevelFactory::makeDeathSurface},
        {LevelObject::TYPE_CONTAINER, &LevelFactory::makeNotBuilt},
        {LevelObject::TYPE_BARREL, &LevelFactory::makeNotBuilt},
        {LevelObject::TYPE_TIRE, &LevelFactory::makeNotBuilt},
        {LevelObject::TYPE_BOARD, &LevelFactory::makeNotBuilt},
        {LevelObject::TYPE_TIPPING_BOARD, &LevelFactory::makeNotBuilt},
        {LevelObject::TYPE_ROLLER, &LevelFactory::makeNotBuilt},
        {LevelObject::TYPE_MOVING_ROLLER, &LevelFactory::makeNotBuilt},
        {LevelObject::TYPE_BREAKABLE_WALL, &LevelFactory::makeNotBuilt},
        {LevelObject::TYPE_HANGING_BOARD, &LevelFactory::makeNotBuilt},
        {LevelObject::TYPE_GOAL, &LevelFactory::makeGoal},
        {LevelObject::TYPE_FINISH_SIGN, &LevelFactory::makeFinishSign},
        {LevelObject::TYPE_LEVEL_COMPLETE_PANEL, &LevelFactory::makeLevelCompletePos},
        {LevelObject::TYPE_PORTAL, &LevelFactory::makeMakePortal},
    };
    for (const auto& [p, maker] : table) {
        if (name.starts_with(p)) {
            if (prefix) *prefix = p;
            return maker;
        }
    }
    return nullptr;
}

void LevelFactory::parseObjects(const std::string& text) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) return fail(std::string("the object list does not parse as XML: ") + parsed.description());
    int index = 0;
    bool hasCheckpoint = false;
    for (pugi::xml_node obj : doc.document_element().children("obj")) {
        ++index;
        const std::string name = obj.child("name").text().get();
        Vec3 pos, rot, size;
        const char* fields[3] = {"pos", "rot", "size"};
        Vec3* outs[3] = {&pos, &rot, &size};
        for (int i = 0; i < 3; ++i) {
            const std::string t = obj.child(fields[i]).text().get();
            if (!parseTriple(t, outs[i]))
                return fail("object " + std::to_string(index) + " (\"" + name + "\") has an unreadable " + fields[i] + " \"" + t + "\"");
        }
        Vec3 position{pos.x, pos.y, -pos.z};
        Maker maker = makerFor(name);
        if (!maker) continue;
        _currentName = name;
        std::shared_ptr<LevelObject> made = (this->*maker)(position, rot, size);
        if (!made) continue;
        made->setNameID(name);
        _level->addObject(made);
        made->setPos(position);
        hasCheckpoint = hasCheckpoint || dynamic_cast<CheckPoint*>(made.get()) != nullptr;
    }
    if (!hasCheckpoint) fail("the object list has no checkpoint");
}

std::shared_ptr<LevelObject> LevelFactory::makePickup(Vec3& pos, const Vec3& rot, const Vec3& size) {
    auto p = std::make_shared<ScorePickup>();
    p->setup(pos, rot, size, _level->getWorld(), this);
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

std::shared_ptr<LevelObject> LevelFactory::makeDeathSurface(Vec3& pos, const Vec3& rot, const Vec3& size) {
    auto d = std::make_shared<DeathSurface>();
    d->setup(pos, rot, size, _level->getWorld(), this);
    return d;
}

std::shared_ptr<LevelObject> LevelFactory::makeGoal(Vec3& pos, const Vec3&, const Vec3&) {
    auto g = std::make_shared<Goal>();
    g->pos.x = pos.x;
    g->pos.z = pos.z;
    return g;
}

std::shared_ptr<LevelObject> LevelFactory::makeFinishSign(Vec3& pos, const Vec3&, const Vec3& size) {
    auto sign = DynamicGameMeshLibrary::getModel("finishsign");
    sign->position = {pos.x, pos.y - size.y / 2, 0};
    sign->rotation = {0, 0, 0};
    _game->getGraphicsComponents().addChild(sign);
    return nullptr;
}

std::shared_ptr<LevelObject> LevelFactory::makeLevelCompletePos(Vec3& pos, const Vec3& rot, const Vec3& size) {
    auto m = std::make_shared<LevelCompletePanelPos>();
    m->setup(pos, rot, size, _level->getWorld(), this);
    return m;
}

std::shared_ptr<LevelObject> LevelFactory::makeNotBuilt(Vec3&, const Vec3&, const Vec3&) {
    Debug::print("LevelFactory.parseObjects(): no maker for \"" + _currentName + "\" in this build, skipped");
    return nullptr;
}
