#pragma once
#include <string>
#include <vector>

// The knobs of the autopilot that a search turns: how fast it may go where, and how it leans.
// Speeds are world units per second along x; angles are radians.
struct AutopilotParams {
    // A stretch of the course with its own speed limit.
    struct Zone {
        double x0 = 0, x1 = 0;
        double speed = 0;
        bool operator==(const Zone&) const = default;
    };

    double topSpeed = 1000;       // limit everywhere (the car cannot pass ~430, so 1000 is flat out)
    double landingBias = 0;       // added to the landing slope's angle; positive lands nose down
    double airGain = 1;           // how hard the air lean chases the landing angle
    double groundGain = 4;        // how hard the ground lean chases the slope under the car
    int stuckTicks = 160;         // ticks without progress before the reset button
    std::vector<Zone> zones;

    bool operator==(const AutopilotParams&) const = default;

    // The limit at x: the lowest of topSpeed and every zone that holds x.
    double speedAt(double x) const;
    // One line, "top=430 bias=0 air=1 ground=4 stuck=160 zones=1200:1800:250,...".
    std::string toText() const;
    // Reads toText's form; unknown or malformed words give false with *error naming them.
    static bool parse(const std::string& text, AutopilotParams* out, std::string* error);
};
