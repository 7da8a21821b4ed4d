#include "game/autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/Game.h"
#include "game/HeadlessRun.h"
#include "game/RunSession.h"
#include "game/level/Level.h"
#include "game/level/vehicle/Vehicle.h"

namespace {

constexpr double PI = std::numbers::pi;

double wrap(double a) {
    a = std::fmod(a + PI, 2 * PI);
    if (a < 0) a += 2 * PI;
    return a - PI;
}

// Touching anything at all: ground, a board, a parked car...
bool touching(b2Body* body) {
    if (!body) return false;
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next)
        if (e->contact->IsTouching() && e->contact->IsEnabled()) return true;
    return false;
}

// The chassis and the wheels turn together; this is the whole rig's turning inertia about
// the chassis centre, in physics units, near enough to foresee what a held torque will do.
constexpr double RIG_INERTIA = 70;
// How far ahead the held torque is foreseen, in seconds.
constexpr double TORQUE_LOOKAHEAD = 0.15;
// Angular speed band (rad/s) inside which no lean key is pressed.
constexpr double LEAN_DEADBAND = 0.25;

} // namespace

Autopilot::Autopilot(AutopilotParams params) : _params(std::move(params)), _token(std::make_shared<Autopilot*>(this)) {}

Autopilot::~Autopilot() = default;

void Autopilot::attach(HeadlessRun& run) {
    std::weak_ptr<Autopilot*> token = _token;
    HeadlessRun* r = &run;
    run.beforeKeys = [token, r] {
        if (auto self = token.lock()) (*self)->drive(*r);
    };
    run.beforeUpdate = [token, r] {
        if (auto self = token.lock()) (*self)->pressReset(*r);
    };
}

Autopilot::State Autopilot::readState(const Vehicle& v) {
    State s;
    const b2Body* b = v.body;
    if (!b) return s;
    const plat::scene::Vec3 w = Level::toWorld(b->GetPosition());
    s.x = w.x;
    s.y = w.y;
    s.angle = b->GetAngle();
    s.angularVelocity = b->GetAngularVelocity();
    const plat::scene::Vec3 vel = Level::toWorld(b->GetLinearVelocity());
    s.vx = vel.x;
    s.vy = vel.y;
    s.frontOnGround = touching(v.frontWheelBody());
    s.rearOnGround = touching(v.rearWheelBody());
    s.interactive = v.isInteractive();
    s.ticksSinceStickFlip = v.ticksSinceStickFlip();
    s.heldTorque = v.heldTorque();
    return s;
}

void Autopilot::drive(HeadlessRun& run) {
    if (_done) return;
    Game& game = run.game();
    if (!game.isCreated() || game.paused() || game.isBroken()) return;
    // At the keyboard: the keys held now drive the vehicle in this tick, the first of them
    // at the start signal.
    const int tick = run.session().nextTick();
    if (tick < 0) return;
    if (game.isFinished()) {
        _done = true;
        return;
    }
    Level* level = game.getLevel();
    Vehicle* v = level ? level->getVehicle() : nullptr;
    if (!v || !v->body) return;
    if (!_haveProfile) {
        _profile = CourseProfile::fromLevel(*level);
        _haveProfile = true;
    }
    const bool canReset = game.hasStarted() && v->isInteractive() && !game.resetPending() && !_resetBooked;
    State state = readState(*v);
    // Before the start signal the car is about to take input.
    if (!game.hasStarted()) state.interactive = true;
    const Decision d = decide(state, tick, canReset);
    if (onDecision) onDecision(tick, state, d);
    HeadlessHud& hud = run.hud();
    hud.up = d.keys.up;
    hud.down = d.keys.down;
    hud.left = d.keys.left;
    hud.right = d.keys.right;
    _script.keys(tick, d.keys);
    // The button is pressed before the next frame, as a player's tap comes between frames.
    if (d.reset) _resetBooked = true;
}

void Autopilot::pressReset(HeadlessRun& run) {
    if (!_resetBooked) return;
    _resetBooked = false;
    run.game().resetCheckPoint();
    _script.reset(run.session().nextTick());
}

bool Autopilot::lean(const State& s, bool* left, bool* right) const {
    *left = *right = false;
    if (s.ticksSinceStickFlip <= LEAN_LOCK_TICKS) return false;
    const bool grounded = s.frontOnGround || s.rearOnGround;
    double wanted = 0; // angular velocity that brings the chassis where it should be
    if (grounded) {
        const double target = -std::atan(_profile.slopeAt(s.x));
        wanted = -wrap(s.angle - target) * _params.groundGain;
    } else {
        double hitX = 0, hitTime = 0;
        double target = 0, time = 0.5;
        if (_profile.firstHit(s.x, s.y, s.vx, s.vy, GRAVITY, 3.0, WHEEL_CLEARANCE, &hitX, &hitTime)) {
            target = -std::atan(_profile.slopeAt(hitX)) + _params.landingBias;
            time = std::max(hitTime, 0.15);
        }
        wanted = wrap(target - s.angle) / time * _params.airGain;
    }
    // The held torque keeps turning the car for a while after the key is let go.
    const double coming = s.angularVelocity + s.heldTorque / RIG_INERTIA * TORQUE_LOOKAHEAD;
    if (coming > wanted + LEAN_DEADBAND)
        *left = true; // front up: towards negative angles
    else if (coming < wanted - LEAN_DEADBAND)
        *right = true;
    return *left || *right;
}

Autopilot::Decision Autopilot::decide(const State& s, int tick, bool canReset) {
    Decision d;
    if (!_troubleX) _cleanX = std::max(_cleanX, s.x);
    if (!s.interactive) {
        if (!_troubleX) _troubleX = s.x;
        // Back at a checkpoint after a "death": measure progress from there.
        _progressX.reset();
        _roofTicks = 0;
        return d;
    }
    if (!_progressX || s.x > *_progressX + 30) {
        _progressX = s.x;
        _progressTick = tick;
    }
    const bool onRoof = std::cos(s.angle) < -0.3 && std::hypot(s.vx, s.vy) < 60;
    _roofTicks = onRoof ? _roofTicks + 1 : 0;
    if (canReset && (tick - _progressTick > _params.stuckTicks || _roofTicks > ROOF_TICKS)) {
        d.reset = true;
        ++_resetsPressed;
        if (!_troubleX) _troubleX = s.x;
        _progressX.reset();
        _roofTicks = 0;
        return d;
    }

    const double limit = _params.speedAt(s.x);
    if (s.vx < limit - 10)
        d.keys.up = true;
    else if (s.vx > limit + 40)
        d.keys.down = true;
    lean(s, &d.keys.left, &d.keys.right);
    return d;
}
