#pragma once
#include <functional>
#include <memory>
#include <optional>

#include "game/autopilot/AutopilotParams.h"
#include "game/autopilot/CourseProfile.h"
#include "game/autopilot/InputScriptWriter.h"

class HeadlessRun;
class Vehicle;

// A driver of the project's own: reads the course and the car's state where the HUD reads its
// keys, after every game tick, and holds the four keys for the next tick: throttle up to the
// speed limit of the stretch, brake above it, lean to keep the chassis along the ground and,
// in the air, to meet the slope it will land on; presses the reset button (before the next
// frame) when the car makes no progress or lies on its roof.
// Everything it presses is written down as a driving script.
class Autopilot {
public:
    // The car before a tick, world units (y up); angles are the physics body's (positive tips
    // the front down), velocities per second.
    struct State {
        double x = 0, y = 0;
        double angle = 0, angularVelocity = 0;
        double vx = 0, vy = 0;
        bool frontOnGround = false, rearOnGround = false;
        bool interactive = true;
        int ticksSinceStickFlip = 999; // the lean keys act only above LEAN_LOCK_TICKS
        double heldTorque = 0;
    };
    struct Decision {
        InputScriptWriter::Keys keys;
        bool reset = false;
    };

    static constexpr double GRAVITY = 100;       // world units per second squared
    static constexpr double WHEEL_CLEARANCE = 26; // chassis centre above the wheels' bottom
    static constexpr int ROOF_TICKS = 60;         // on the roof this long: reset
    static constexpr int LEAN_LOCK_TICKS = 60;    // the lean keys do nothing this long after a bump

    explicit Autopilot(AutopilotParams params = {});
    ~Autopilot();
    Autopilot(const Autopilot&) = delete;
    Autopilot& operator=(const Autopilot&) = delete;

    // Drives the run's HUD from its next frame on (this takes the run's beforeKeys and
    // beforeUpdate hooks). The run may outlive the autopilot: its hooks then do nothing.
    void attach(HeadlessRun& run);
    void setProfile(CourseProfile profile) { _profile = std::move(profile); }
    const CourseProfile& profile() const { return _profile; }
    const AutopilotParams& params() const { return _params; }

    // What to hold for `tick` (read after the tick before). canReset: the reset button would act.
    Decision decide(const State& s, int tick, bool canReset);
    static State readState(const Vehicle& v);

    const InputScriptWriter& script() const { return _script; }
    // Called with every decision the attached run takes (for tracing a drive).
    std::function<void(int tick, const State&, const Decision&)> onDecision;
    int resetsPressed() const { return _resetsPressed; }
    // Where the car first came to grief (a reset pressed, or control taken away by a "death"),
    // and how far it had got until then; before any trouble, the farthest x so far.
    const std::optional<double>& troubleX() const { return _troubleX; }
    double cleanX() const { return _cleanX; }

private:
    void drive(HeadlessRun& run);
    void pressReset(HeadlessRun& run);
    bool lean(const State& s, bool* left, bool* right) const;

    AutopilotParams _params;
    CourseProfile _profile;
    bool _haveProfile = false;
    InputScriptWriter _script;
    std::shared_ptr<Autopilot*> _token;
    bool _done = false;
    bool _resetBooked = false; // pressed before the next frame
    int _resetsPressed = 0;
    // Progress: the x last improved upon and when; rebased after every return to a checkpoint.
    std::optional<double> _progressX;
    int _progressTick = 0;
    int _roofTicks = 0;
    std::optional<double> _troubleX;
    double _cleanX = -1e9;
};
