#pragma once
#include <memory>
#include <string>

#include <box2d/box2d.h>

#include "platform/scene/Mesh.h"
#include "platform/scene/Vec3.h"
#include "util/misc/IUpdateable3.h"

class CheckPoint;
class ContactAction;
class Level;
class LevelFactoryBase;
class ObstacleTag;

// Base of everything placed in a course: optional physics body and mesh, the start pose from
// the object list that every reset restores, the object-list name and the position in world
// units. Kinds raise level events on the bus with themselves as the source.
class LevelObject : public IUpdateable3 {
public:
    using Vec3 = plat::scene::Vec3;

    static inline const std::string EVENT_PICKUP = "pickup";
    static inline const std::string EVENT_EXPLODE = "explode";
    static inline const std::string EVENT_DEATH = "death";
    static inline const std::string EVENT_REACHED_GOAL = "reached_goal";
    static inline const std::string EVENT_FRONT_FLIP = "front_flip";
    static inline const std::string EVENT_BACK_FLIP = "back_flip";

    static inline const std::string TYPE_GOAL = "goal";
    static inline const std::string TYPE_PICKUP_SCORE = "pickup_score";
    static inline const std::string TYPE_CAR = "car";
    static inline const std::string TYPE_BOARD = "board";
    static inline const std::string TYPE_HANGING_BOARD = "hanging_board";
    static inline const std::string TYPE_ROLLER = "roller";
    static inline const std::string TYPE_CONTAINER = "container";
    static inline const std::string TYPE_MOVING_ROLLER = "moving_roller";
    static inline const std::string TYPE_BREAKABLE_WALL = "breakable_wall";
    static inline const std::string TYPE_DEATH = "death";
    static inline const std::string TYPE_CHECKPOINT = "checkp";
    static inline const std::string TYPE_BARREL = "barrel";
    static inline const std::string TYPE_FINISH_SIGN = "finishsign";
    static inline const std::string TYPE_SNOW_GROOMER = "snowgroomer";
    static inline const std::string TYPE_TIPPING_BOARD = "tipping_board";
    static inline const std::string TYPE_BOAT = "boat";
    static inline const std::string TYPE_TELEPHONEBOOTH = "telephonebooth";
    static inline const std::string TYPE_TIRE = "tire";
    static inline const std::string TYPE_LEVEL_COMPLETE_PANEL = "level_complete";
    static inline const std::string TYPE_LABEL = "label";
    static inline const std::string TYPE_PORTAL = "portal";

    LevelObject() = default;
    ~LevelObject() override = default;

    bool readyToBeRemoved = false;
    b2Body* body = nullptr;
    std::shared_ptr<plat::scene::Mesh> mesh;
    Vec3 pos;

    virtual void setLevel(Level* level) { _level = level; }
    Level* getLevel() const { return _level; }
    virtual void setPos(const Vec3& v) { pos = v; }
    // A wheel or the chassis began to touch this object's tagged body (inside the step).
    virtual void onContactAction(ContactAction* /*action*/) {}
    // Bonus milliseconds an "explode" of this object is worth.
    virtual int getScore() const { return 0; }
    virtual const std::string& nameID() const { return _nameID; }
    virtual void setNameID(const std::string& n) { _nameID = n; }

    // pos, rot and size from the object list (world units, degrees, world units).
    virtual void setup(Vec3& pos, const Vec3& rot, const Vec3& size, b2World* world, LevelFactoryBase* factory);
    // Back to the start state; the base ignores the checkpoint.
    virtual void reset(CheckPoint* checkpoint);
    void update(double dt, int tick) override;
    // Out of the scene and the world, and marked for removal. The body is destroyed one pass
    // later when the world is in the middle of a step.
    virtual void kill();
    // The world is gone: drop every body pointer without touching the bodies.
    virtual void forgetBodies() { body = nullptr; }

    bool isActivated() const { return _activated; }
    const Vec3& startPos() const { return _orgPos; }
    const Vec3& startRot() const { return _orgRot; }

protected:
    // The fuse of a barrel or a tyre switches its owner on and off.
    friend class Fuse;

    // Mesh and pos follow the body.
    void syncMeshFromBody();
    void setBodyEnabled(bool on);
    // Armed again: body on, a fresh one-time "explosion" tag on it, mesh shown.
    void switchOn(ObstacleTag& tag);
    // Out of the run until the next reset: body off, mesh hidden.
    void switchOff();
    Level* _level = nullptr;

private:
    Vec3 _orgPos;
    Vec3 _orgRot;
    Vec3 _orgSize;
    bool _activated = false;
    std::string _nameID = "none";
};
