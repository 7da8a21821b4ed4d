/*
 * Drives the contact handler through a real Box2D world instead of calling it directly. A static
 * box carries a contact tag and an overlapping circle carries a wheel, a vehicle or nothing, so
 * one world step begins a contact and the handler decides what follows. The results are read from
 * the recording owner, the tag left on the box, the wheel's flags and the vehicle's contact
 * counter. A table covers beginning contacts and a second touch, and two further tests cover
 * contacts that end.
 */
#include <memory>

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "game/level/ContactAction.h"
#include "game/level/ContactHandler.h"
#include "game/level/objects/LevelObject.h"
#include "game/level/vehicle/Vehicle.h"
#include "game/level/vehicle/Wheel.h"

namespace {

class Owner : public LevelObject {
public:
    void onContactAction(ContactAction* a) override {
        ++calls;
        last = a;
    }
    int calls = 0;
    ContactAction* last = nullptr;
};

enum class Probe { Wheel, Chassis, Plain };
enum class Tag { None, Trail, ExplosionOnce, DeathOnce, ExplosionLasting, Portal };

// One row: who touches what, and what must hold after the first step. onGround is checked against
// both of the wheel's flags.
struct Case {
    const char* name;
    Probe probe;
    Tag tag;
    int ownerCalls;
    bool tagTakenOff;
    bool onGround;
    bool chassisContact;
};

// Two overlapping bodies, one step: the contact begins.
struct Bench {
    // Without gravity the probe moves only when a test places it or the solver pushes it out of
    // the box.
    b2World world{b2Vec2(0, 0)};
    ContactHandler handler;
    Owner owner;
    std::unique_ptr<ContactAction> action;
    Wheel wheel;
    Vehicle vehicle{nullptr, nullptr};
    b2Body* target = nullptr;
    b2Body* probe = nullptr;

    Bench(Probe p, Tag t) {
        world.SetContactListener(&handler);
        b2BodyDef sd;
        target = world.CreateBody(&sd);
        b2PolygonShape box;
        box.SetAsBox(1, 1);
        target->CreateFixture(&box, 0);
        switch (t) {
        case Tag::None: break;
        case Tag::Trail: action = std::make_unique<ContactAction>(ContactAction::TYPE_TRAIL); break;
        case Tag::ExplosionOnce: action = std::make_unique<ContactAction>(ContactAction::TYPE_EXPLOSION, true, &owner); break;
        case Tag::DeathOnce: action = std::make_unique<ContactAction>(ContactAction::TYPE_DEATH, true, &owner); break;
        case Tag::ExplosionLasting: action = std::make_unique<ContactAction>(ContactAction::TYPE_EXPLOSION, false, &owner); break;
        case Tag::Portal: action = std::make_unique<ContactAction>(ContactAction::TYPE_PORTAL, true, &owner); break;
        }
        // The body refers to an action that the bench owns, so the bench must outlive the contact.
        // For Tag::None this attaches a null pointer.
        PhysicsTag::attach(target, action.get());
        b2BodyDef dd;
        dd.type = b2_dynamicBody;
        // The circle's lowest point is at 1.5 - 1 = 0.5 and the box ends at 1, so they overlap by
        // 0.5 before the first step.
        dd.position.Set(0, 1.5f);
        probe = world.CreateBody(&dd);
        b2CircleShape circle;
        circle.m_radius = 1;
        probe->CreateFixture(&circle, 1);
        if (p == Probe::Wheel) PhysicsTag::attach(probe, &wheel);
        if (p == Probe::Chassis) PhysicsTag::attach(probe, static_cast<PhysicsTag*>(&vehicle));
    }
    void step() { world.Step(1.0f / 60, 8, 8); }
    // The step is needed: Box2D reports the end of a contact while stepping, not inside
    // SetTransform.
    void moveAway() {
        probe->SetTransform(b2Vec2(50, 50), 0);
        step();
    }
    void comeBack() {
        probe->SetTransform(b2Vec2(0, 1.5f), 0);
        // Drops the speed the solver gave the probe while separating the overlap, so the second
        // touch starts like the first.
        probe->SetLinearVelocity(b2Vec2(0, 0));
        step();
    }
};

} // namespace

TEST(ContactRules, BeginningContactsActByWhoTouchesWhat) {
    const Case cases[] = {
        {"wheel on ground", Probe::Wheel, Tag::Trail, 0, false, true, false},
        {"wheel on a one-time explosion", Probe::Wheel, Tag::ExplosionOnce, 1, true, false, false},
        {"wheel on a death surface", Probe::Wheel, Tag::DeathOnce, 1, true, false, false},
        {"wheel on a lasting explosion tag", Probe::Wheel, Tag::ExplosionLasting, 1, false, false, false},
        {"wheel on a portal tag", Probe::Wheel, Tag::Portal, 0, false, false, false},
        {"wheel on a plain body", Probe::Wheel, Tag::None, 0, false, false, false},
        {"chassis on ground", Probe::Chassis, Tag::Trail, 0, false, false, true},
        {"chassis on a one-time explosion", Probe::Chassis, Tag::ExplosionOnce, 1, true, false, true},
        {"chassis on a death surface", Probe::Chassis, Tag::DeathOnce, 1, true, false, true},
        {"chassis on a plain body", Probe::Chassis, Tag::None, 0, false, false, true},
        {"plain body on an explosion", Probe::Plain, Tag::ExplosionOnce, 0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new bench per row keeps calls, flags and tags from leaking into the next one.
        Bench b(c.probe, c.tag);
        b.step();
        EXPECT_EQ(b.owner.calls, c.ownerCalls);
        if (c.ownerCalls) {
            EXPECT_EQ(b.owner.last, b.action.get());
        }
        // With Tag::None both sides are null, so the tag counts as staying.
        const bool tagStays = PhysicsTag::of(b.target) == static_cast<PhysicsTag*>(b.action.get());
        EXPECT_EQ(!tagStays, c.tagTakenOff);
        EXPECT_EQ(b.wheel.isOnGround, c.onGround);
        EXPECT_EQ(b.wheel.wasOnGround, c.onGround);
        EXPECT_EQ(b.vehicle.ticksSinceChassiContact() == 0, c.chassisContact);

        // A second touch: a one-time tag acts no more, a lasting one again.
        b.moveAway();
        b.comeBack();
        // Only a lasting tag goes from 1 call to 2. A one-time tag was taken off at the first
        // touch and stays at 1, and rows with 0 stay at 0.
        const int again = c.ownerCalls && !c.tagTakenOff ? 2 : c.ownerCalls;
        EXPECT_EQ(b.owner.calls, again);
    }
}

TEST(ContactRules, LeavingTheGroundClearsOnlyTheLiveFlag) {
    Bench b(Probe::Wheel, Tag::Trail);
    b.step();
    ASSERT_TRUE(b.wheel.isOnGround);
    b.moveAway();
    EXPECT_FALSE(b.wheel.isOnGround);
    EXPECT_TRUE(b.wheel.wasOnGround) << "only the vehicle clears the latch";
}

TEST(ContactRules, LeavingOneOfTwoGroundPiecesClearsTheFlag) {
    Bench b(Probe::Wheel, Tag::Trail);
    b2BodyDef sd;
    // This box starts at x 0.5, so its corner (0.5, 1) is about 0.71 from the circle's centre: the
    // wheel touches both pieces at once.
    sd.position.Set(1.5f, 0);
    b2Body* second = b.world.CreateBody(&sd);
    b2PolygonShape box;
    box.SetAsBox(1, 1);
    second->CreateFixture(&box, 0);
    PhysicsTag::attach(second, b.action.get());
    b.step();
    ASSERT_TRUE(b.wheel.isOnGround);
    // Destroying a body ends its contacts at once, without a step. The wheel still touches the
    // second piece, yet the flag clears: it is a plain flag and not a count of contacts.
    b.world.DestroyBody(b.target);
    EXPECT_FALSE(b.wheel.isOnGround);
}
