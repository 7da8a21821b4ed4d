/*
 * Builds the car as Box2D bodies and joints and runs it tick by tick. Update copies body positions
 * to the meshes, counts wheels on the ground, turns the HUD keys into motor speed and chassis
 * torque, feeds the wheel count to the flip measurement and finally looks for a stuck car. The
 * torque is only stored there; applyHeldTorque puts it on the body. Stuck cases end in a bump or
 * in EVENT_DEATH, and reset with a checkpoint moves the whole rig there.
 */
#include "game/level/vehicle/Vehicle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "BrovikEventDispatcher.h"
#include "Config.h"
#include "Persistent.h"
#include "game/Game.h"
#include "game/GameSounds.h"
#include "game/IGameHud.h"
#include "game/fx/FXManager.h"
#include "game/level/Level.h"
#include "game/level/objects/CheckPoint.h"
#include "util/misc/Debug.h"

namespace {
constexpr double DEG = std::numbers::pi / 180;
b2Vec2 v2(double x, double y) { return b2Vec2(static_cast<float>(x), static_cast<float>(y)); }
} // namespace

// The meshes come first because buildRig hands them to the wheel records and to the object's mesh
// pointer. A null world skips the rig.
Vehicle::Vehicle(Game* game, b2World* world) : PhysicsTag(Kind::Vehicle), _game(game) {
    _settings.backwardLean = Config::backwardLeanSpeed;
    _settings.forwardLean = Config::forwardLeanSpeed;
    buildMeshes();
    if (world) buildRig(world);
}

Vehicle::~Vehicle() {
    // Clears the tag only while it still points to this vehicle, so a tag attached by someone else
    // survives. This reads the body, so forgetBodies must come first if the world has already
    // gone.
    if (body && PhysicsTag::of(body) == static_cast<PhysicsTag*>(this)) PhysicsTag::attach(body, nullptr);
}

// Drops the pointers without destroying anything. Update, moveTo and the other users of the body
// then return early on null.
void Vehicle::forgetBodies() {
    body = nullptr;
    _leftAxle = _rightAxle = _leftWheel = _rightWheel = nullptr;
    _leftWheelRevoluteJoint = _rightWheelRevoluteJoint = nullptr;
    _leftAxlePrismaticJoint = _rightAxlePrismaticJoint = nullptr;
    if (_rotationMeasurement) _rotationMeasurement->forgetBody();
}

void Vehicle::buildMeshes() {
    // The stored look (the default one where no saved progress is open, as in headless runs).
    _graphicsSettings = Persistent::isOpen() ? Persistent::getVehicleGraphicsSettings().clone() : VehicleGraphicsSettings();
    _vehicleMeshBuilder = std::make_unique<VehicleMeshBuilder>(_graphicsSettings, VehicleSettings());
    const bool shadows = _game && _game->getGraphicsComponents().shadowMap;
    _vehicleMeshBuilder->getChassiMaterial()->receivesShadows = shadows;
    _vehicleMeshBuilder->getWheelMaterial()->receivesShadows = shadows;
    // The builder makes its meshes at once, so the rig follows in the same construction.
    _chassi = _vehicleMeshBuilder->getChassi();
    _wheels = _vehicleMeshBuilder->getWheels();
    if (_game) {
        for (auto& w : _wheels) _game->getGraphicsComponents().addChild(w);
    }
}

// Lays out the parts in physics units around (0, -10), with positive y towards the wheels. The
// bodies must stand in their final places before the joints are made, because Initialize derives
// the anchors from the current positions.
void Vehicle::buildRig(b2World* world) {
    const auto& s = _settings;
    const double d = Level::toPhys(s.axleContainerDistance);
    const double h = Level::toPhys(s.axleContainerHeight);
    const double e = Level::toPhys(s.axleContainerDepth);
    // The suspension's angle from the x axis, in radians: an axleAngle of 30 gives 60 degrees and
    // the axis (0.5, 0.87).
    const double b = (90 - s.axleAngle) * DEG;
    const double ox = 0, oy = -10;

    auto makeBody = [&](double x, double y) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = v2(ox + x, oy + y);
        return world->CreateBody(&def);
    };
    auto fixture = [](b2Body* part, const b2Shape& shape, double density, double friction, double restitution) {
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.density = static_cast<float>(density);
        fd.friction = static_cast<float>(friction);
        fd.restitution = static_cast<float>(restitution);
        fd.filter.groupIndex = -1; // the car's parts never collide with each other
        part->CreateFixture(&fd);
    };

    // Chassis.
    body = makeBody(0, 0);
    const double w = Level::toPhys(s.carWidth), u = Level::toPhys(s.carHeight);
    // A hexagon 2w wide with its points at 5u above and below the centre; carWidth thus acts as a
    // half width.
    b2Vec2 hull[6] = {v2(-w, -u), v2(0, -5 * u), v2(w, -u), v2(w, 3 * u), v2(0, 5 * u), v2(-w, 3 * u)};
    b2PolygonShape chassisShape;
    chassisShape.Set(hull, 6);
    fixture(body, chassisShape, 1.7142, 3, 0.3);
    PhysicsTag::attach(body, static_cast<PhysicsTag*>(this));

    // Axles, their boxes along the suspension axes.
    const double ax = d + h * std::cos(b), ay = e + h * std::sin(b);
    _leftAxle = makeBody(-ax, ay);
    _rightAxle = makeBody(ax, ay);
    b2PolygonShape axleShape;
    axleShape.SetAsBox(static_cast<float>(s.axleContainerWidth / 20), static_cast<float>(h), b2Vec2(0, 0), static_cast<float>(30 * DEG));
    fixture(_leftAxle, axleShape, 2, 3, 0);
    axleShape.SetAsBox(static_cast<float>(s.axleContainerWidth / 20), static_cast<float>(h), b2Vec2(0, 0), static_cast<float>(-30 * DEG));
    fixture(_rightAxle, axleShape, 2, 3, 0);

    // Wheels.
    const double wx = d + 2 * h * std::cos(b), wy = e + 2 * h * std::sin(b);
    _leftWheel = makeBody(-wx, wy);
    _rightWheel = makeBody(wx, wy);
    b2CircleShape wheelShape;
    wheelShape.m_radius = static_cast<float>(Level::toPhys(s.wheelRadius));
    for (b2Body* wb : {_leftWheel, _rightWheel}) {
        fixture(wb, wheelShape, 0.9, s.tireFriction, 0.2);
        // Box2D puts connected bodies to sleep only together, so wheels that may not sleep keep
        // the jointed car awake.
        wb->SetSleepingAllowed(false);
    }
    PhysicsTag::attach(_leftWheel, &_rearWheelData);
    PhysicsTag::attach(_rightWheel, &_frontWheelData);
    // Meshes 0 and 1 belong to the right, front wheel and 2 and 3 to the left, rear one; update
    // relies on the same split.
    _frontWheelData.addMesh(_wheels[0]);
    _frontWheelData.addMesh(_wheels[1]);
    _rearWheelData.addMesh(_wheels[2]);
    _rearWheelData.addMesh(_wheels[3]);

    auto wheelJoint = [&](b2Body* wheel, b2Body* axle) {
        b2RevoluteJointDef jd;
        // The wheel is the joint's first body, so the motor speed is the axle's spin relative to
        // the wheel. A negative speed therefore turns the wheel in the positive direction.
        jd.Initialize(wheel, axle, wheel->GetWorldCenter());
        jd.enableMotor = true;
        jd.maxMotorTorque = static_cast<float>(s.maxMotorForce);
        jd.motorSpeed = 0;
        return static_cast<b2RevoluteJoint*>(world->CreateJoint(&jd));
    };
    _leftWheelRevoluteJoint = wheelJoint(_leftWheel, _leftAxle);
    _rightWheelRevoluteJoint = wheelJoint(_rightWheel, _rightAxle);

    auto suspension = [&](b2Body* axle, double axisX) {
        b2PrismaticJointDef jd;
        jd.Initialize(body, axle, axle->GetWorldCenter(), v2(axisX, std::sin(b)));
        jd.enableLimit = true;
        jd.lowerTranslation = -0.3f;
        jd.upperTranslation = static_cast<float>(e);
        // The motor acts as the spring: it keeps pushing the axle outwards along the axis, but
        // with limited force, so a heavy load can press it back as far as -0.3.
        jd.enableMotor = true;
        jd.motorSpeed = 7;
        jd.maxMotorForce = static_cast<float>(s.suspentionForce);
        return static_cast<b2PrismaticJoint*>(world->CreateJoint(&jd));
    };
    _leftAxlePrismaticJoint = suspension(_leftAxle, -std::cos(b));
    _rightAxlePrismaticJoint = suspension(_rightAxle, std::cos(b));

    mesh = _chassi;
    if (_game) _game->getGraphicsComponents().addChild(_chassi);
    _rotationMeasurement = std::make_unique<RotationMeasurement>(this, body);
}

void Vehicle::placeMesh(plat::scene::Mesh& m, const b2Body& b) {
    const Vec3 p = Level::toWorld(b.GetPosition());
    m.position.x = p.x;
    m.position.y = p.y;
    // Physics angles are radians and turn the opposite way: pi / 2 becomes -90 degrees. The mesh's
    // z position is left alone.
    m.rotation.z = -(b.GetAngle() / DEG);
}

void Vehicle::applyHeldTorque() {
    if (!body) return;
    if (!body->IsAwake()) {
        _torque = 0; // a body that falls asleep drops its applied forces
        return;
    }
    // Box2D by default clears applied torque after a step, so the stored value has to be applied
    // afresh.
    body->ApplyTorque(static_cast<float>(_torque), false);
}

void Vehicle::update(double, int tick) {
    if (!body || !_chassi) return;
    FXManager* fx = _game ? _game->getFxManager() : nullptr;
    GameSounds& sounds = GameSounds::get();

    // The chassis mesh and the vehicle's position follow the body.
    placeMesh(*_chassi, *body);
    pos.x = _chassi->position.x;
    pos.y = _chassi->position.y;
    pos.z = 0;
    _farthestXPos = std::max(_farthestXPos, pos.x);

    // The wheel meshes follow their bodies; wheels touching the ground raise dust.
    int onGround = 0;
    double lastSpin = 0, largestSpin = 0;
    // There are four meshes for two wheel bodies. One wheel can add at most 2 to onGround, so the
    // tests for more than 2 need both wheels down.
    for (int i = 0; i < 4; ++i) {
        b2Body* wb = i < 2 ? _rightWheel : _leftWheel;
        Wheel& rec = i < 2 ? _frontWheelData : _rearWheelData;
        placeMesh(*_wheels[i], *wb);
        if (rec.isOnGround || rec.wasOnGround) {
            ++onGround;
            rec.wasOnGround = false;
            const double spin = std::fabs(wb->GetAngularVelocity());
            // Alternates between the two meshes of a wheel: 0 and 2 on even ticks, 1 and 3 on odd
            // ones.
            if ((tick + i) % 2 == 0 && spin > 3 && fx) {
                Vec3 p = _wheels[i]->position;
                p.y -= 4;
                fx->spawnDustParticleAt(p);
            }
            lastSpin = spin;
            largestSpin = std::max(largestSpin, spin);
        }
    }

    // The bonus trail burns while bonus time is left.
    if (fx) fx->onVehicleTrailUpdate(5, _chassi->position, _bonusTime > 0, tick);
    // The last step may pass zero, for example from 10 to -11; the tests for more than 0 treat
    // that as used up.
    if (_bonusTime > 0) _bonusTime -= 21;

    // Damping, the player's input, the wheel motors and the engine's reaction torque.
    _torque *= Config::vehicleRotationDampning;
    // Taken before input and damping, so the change below includes both, and the clamp as well.
    const double before = _motorSpeed;
    if (_interactive) applyInput();
    _motorSpeed *= Config::engineDampning;
    _motorSpeed = std::clamp(_motorSpeed, -_settings.maxMotorSpeed, _settings.maxMotorSpeed);
    // The rear wheel is driven at nine tenths of the front wheel's speed.
    _leftWheelRevoluteJoint->SetMotorSpeed(static_cast<float>(0.9 * _motorSpeed));
    _rightWheelRevoluteJoint->SetMotorSpeed(static_cast<float>(_motorSpeed));
    const double change = _motorSpeed - before;
    // The chassis reacts against the motor: going from 0 to -2 adds 18 * simulationSpeed + 0.2. At
    // a steady speed only the small second term remains.
    _torque += -(9 * change * Config::simulationSpeed) - 0.1 * _motorSpeed;

    // Engine and dust sounds, and the thump of a landing.
    if (tick % 3 == 0) {
        const double level = (std::fabs(_rightWheel->GetAngularVelocity()) + std::fabs(_leftWheel->GetAngularVelocity())) * 0.015 * 0.7;
        sounds.runEngine(level, level * 0.3);
        if (largestSpin > 5 && onGround > 2)
            sounds.playDustFriction(true, largestSpin * 0.04);
        else
            sounds.playDustFriction(false, largestSpin);
    }
    // Must come before updateOnGround, which overwrites the previous ground state that this test
    // reads.
    if (onGround > 2 && !_rotationMeasurement->hadWheelsOnGround() && lastSpin > 2) sounds.playCarHitFloor();

    // Flips, then the checks for a stuck vehicle.
    _rotationMeasurement->updateOnGround(onGround);
    ++_ticksSinceStickFlip;
    if (_interactive) handleStuckCases();
}

// Up wins over down and left over right when both are held. Forward is negative motor speed, as
// the joints expect.
void Vehicle::applyInput() {
    const IGameHud* hud = _game ? _game->hud() : nullptr;
    if (!hud) return;
    if (hud->keyUp())
        _motorSpeed -= _settings.forwardEngine;
    else if (hud->keyDown())
        _motorSpeed += _settings.backwardEngine;
    // Leaning is locked for 60 ticks after a roof bump, so the player's torque does not mix with
    // the bump; the counter also starts at 0 on a new car.
    if (_ticksSinceStickFlip > 60) {
        if (hud->keyLeft())
            _torque += -_settings.backwardLean;
        else if (hud->keyRight())
            _torque += _settings.forwardLean;
    }
}

void Vehicle::handleStuckCases() {
    if (!body) return;
    // The cosine is 1 upright and -1 on the roof; -0.65 is about 130 degrees of tilt. The recent
    // chassis contact keeps a flip in clear air from counting.
    const double u = std::cos(body->GetAngle());
    // Lying on the roof: bump it back towards its wheels, and give up after three bumps.
    const bool upsideDown = _ticksSinceChassiContact < 30 && u < -0.65;
    if (upsideDown) {
        ++_upsideDownCount;
        ++_upsideDownCountTrue;
        if (_upsideDownCount > 30) {
            _upsideDownCount = 0;
            _ticksSinceStickFlip = 0;
            if (_numFlipsDoneNearby > 2) {
                _prismaticStuckCount = -999;
                _numFlipsDoneNearby = 0;
                Debug::print("Vehicle.handleStuckCases() car seems stuck, resetting to checkpoint");
                BrovikEventDispatcher::onLevelObjectEvent(this, EVENT_DEATH);
            } else {
                Debug::print("Vehicle.handleStuckCases() bumping vehicles right wheel");
                ++_numFlipsDoneNearby;
                const b2Vec2 o = body->GetPosition();
                // The push goes towards negative y, away from the wheels' side, and acts left of
                // the body's position, so it spins the car as well as lifting it.
                body->ApplyLinearImpulse(b2Vec2(0, -95), b2Vec2(o.x - static_cast<float>(Level::toPhys(_settings.carWidth) * 2.3), o.y), true);
            }
        }
    } else if (u > -0.5) {
        // Between the two thresholds the count is kept, so a car rocking on its roof does not
        // start over each time.
        _upsideDownCount = 0;
    }
    // Mostly upside down over a whole window.
    ++_upsideDownCountTotal;
    // The window closes at 193 ticks, and a ratio above 0.98 then needs at least 190 of them
    // upside down. Bumps do not clear these two counters.
    if (_upsideDownCountTotal > 192) {
        const double ratio = static_cast<double>(_upsideDownCountTrue) / _upsideDownCountTotal;
        if (ratio > 0.98) {
            Debug::print("Vehicle.handleStuckCases() car seems stuck, resetting to checkpoint:" + std::to_string(ratio));
            BrovikEventDispatcher::onLevelObjectEvent(this, EVENT_DEATH);
        }
        _upsideDownCountTrue = 0;
        _upsideDownCountTotal = 0;
    }
    ++_ticksSinceChassiContact;
    // Torn suspension.
    const double limit = Level::toPhys(_settings.axleContainerDepth) * 1.4;
    // The joint's own limit is axleContainerDepth, so 1.4 times that means the solver cannot hold
    // the parts together. More than 30 ticks in a row count as stuck.
    if (_leftAxlePrismaticJoint && _rightAxlePrismaticJoint &&
        (_leftAxlePrismaticJoint->GetJointTranslation() > limit || _rightAxlePrismaticJoint->GetJointTranslation() > limit)) {
        ++_prismaticStuckCount;
        Debug::console("_prismaticStuckCount: " + std::to_string(_prismaticStuckCount));
        if (_prismaticStuckCount > 30) {
            // Holds off a repeated death event: the count must climb from -999 past 30 again,
            // unless the suspension recovers and sets it to 0.
            _prismaticStuckCount = -999;
            Debug::print("Vehicle.handleStuckCases() vehicle seem stuck");
            BrovikEventDispatcher::onLevelObjectEvent(this, EVENT_DEATH);
        }
    } else {
        _prismaticStuckCount = 0;
    }
    // Slow progress.
    ++_ticksSinceLastMovementMeasure;
    if (_ticksSinceLastMovementMeasure > 500) {
        const double dx = pos.x - _lastMovementMeasurePosX;
        IGameHud* hud = _game ? _game->hud() : nullptr;
        // Movement in either direction counts. Covering 600 world units in a window also forgives
        // earlier roof bumps.
        if (std::fabs(dx) < 600) {
            if (hud) hud->showStuckSlowMsg();
        } else {
            if (hud) hud->hideStuckMsg();
            _numFlipsDoneNearby = 0;
        }
        _ticksSinceLastMovementMeasure = 0;
        _lastMovementMeasurePosX = pos.x;
    }
}

// Cancelling the measured jump keeps the respawn from counting as a flip. With a null checkpoint
// the car stays where it is and keeps its held torque.
void Vehicle::reset(CheckPoint* checkpoint) {
    if (_rotationMeasurement) _rotationMeasurement->resetMeasure();
    _motorSpeed = 0;
    _numFlipsDoneNearby = 0;
    if (_game && _game->getFxManager()) _game->getFxManager()->clearTrails();
    if (checkpoint) moveTo(checkpoint->pos.x, checkpoint->pos.y);
}

// Takes world coordinates. The axles and wheels move along with the chassis, since moving it alone
// would tear the joints apart. SetTransform leaves velocities unchanged, so they are cleared
// separately.
void Vehicle::moveTo(double x, double y) {
    if (!body) return;
    const double px = Level::toPhys(x), py = Level::toPhys(y) * Level::PHYS_Y_MOD;
    body->SetAngularVelocity(0);
    _torque = 0;
    body->SetLinearVelocity(b2Vec2(0, 0));
    _leftWheel->SetLinearVelocity(b2Vec2(0, 0));
    _rightWheel->SetLinearVelocity(b2Vec2(0, 0));
    body->SetTransform(v2(px, py), 0);
    const double dx = _settings.axleContainerWidth, dy = _settings.axleContainerHeight / 3;
    _leftAxle->SetTransform(v2(px - dx, py + dy), _leftAxle->GetAngle());
    _leftWheel->SetTransform(v2(px - dx, py + dy), _leftWheel->GetAngle());
    _rightAxle->SetTransform(v2(px + dx, py + dy), _rightAxle->GetAngle());
    _rightWheel->SetTransform(v2(px + dx, py + dy), _rightWheel->GetAngle());
}

// Restarts the slow-progress window here, so time spent waiting without control does not bring up
// the stuck message.
void Vehicle::setInteractive(bool v) {
    _interactive = v;
    _ticksSinceLastMovementMeasure = 0;
    _lastMovementMeasurePosX = pos.x;
}

// Touching down with the chassis cancels the current jump, so it earns no flip, and opens the 30
// ticks in which the roof check may count.
void Vehicle::onChassiContact() {
    if (_rotationMeasurement) _rotationMeasurement->resetMeasure();
    _ticksSinceChassiContact = 0;
}

double Vehicle::speed() const { return body ? body->GetLinearVelocity().Length() : 0; }
