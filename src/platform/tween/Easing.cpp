/*
 * Computes the easing curves as plain functions of progress, plus factories that bind overshoot,
 * amplitude or period into a callable. The fixed back and elastic curves and their configurable
 * forms share the same helpers, so they differ just in parameters. Nothing here keeps mutable
 * state.
 */
#include "platform/tween/Easing.h"

#include <cmath>

namespace plat {

namespace {

const double kPi = 3.14159265358979323846;

double elasticOutAt(double t, double a, double p) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    double s;
    // asin(1 / a) is undefined for a below 1, so the amplitude is raised to 1, where the phase is
    // a quarter period.
    if (a < 1) {
        a = 1;
        s = p / 4;
    } else {
        s = p / (2 * kPi) * std::asin(1 / a);
    }
    return a * std::pow(2, -10 * t) * std::sin((t - s) * (2 * kPi) / p) + 1;
}

// The in-out form runs the two halves over t2 = 2t, with the period counted in the whole time.
double elasticInOutAt(double t, double a, double p) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    double s;
    if (a < 1) {
        a = 1;
        s = p / 4;
    } else {
        s = p / (2 * kPi) * std::asin(1 / a);
    }
    // t2 runs from -1 to 1; both branches give 0.5 at t2 = 0, so the halves join.
    double t2 = t * 2 - 1;
    if (t2 < 0) return -0.5 * (a * std::pow(2, 10 * t2) * std::sin((t2 - s) * (2 * kPi) / p));
    return a * std::pow(2, -10 * t2) * std::sin((t2 - s) * (2 * kPi) / p) * 0.5 + 1;
}

// With t shifted to -1..0 this is 0 at the start and 1 at the end for any s. For s = 1.70158, t =
// 0.5 gives about 1.088; s = 0 reduces to cubicOut.
double backOutAt(double t, double s) {
    t -= 1;
    return t * t * ((s + 1) * t + s) + 1;
}

} // namespace

double Easing::linear(double t) { return t; }
double Easing::quadIn(double t) { return t * t; }
double Easing::quadOut(double t) { return t * (2 - t); }
double Easing::quadInOut(double t) { return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t; }
double Easing::cubicOut(double t) {
    double u = 1 - t;
    return 1 - u * u * u;
}
double Easing::quintIn(double t) { return t * t * t * t * t; }
double Easing::quintOut(double t) {
    double u = 1 - t;
    return 1 - u * u * u * u * u;
}
// The halves meet at 0.5: 16 * 0.5^5 on the left, 1 + (-1)^5 / 2 on the right.
double Easing::quintInOut(double t) {
    if (t < 0.5) return 16 * t * t * t * t * t;
    double u = 2 * t - 2;
    return 1 + u * u * u * u * u / 2;
}
double Easing::backOut(double t) { return backOutAt(t, 1.70158); }
double Easing::elasticOut(double t) { return elasticOutAt(t, 1, 0.3); }
double Easing::elasticInOut(double t) { return elasticInOutAt(t, 1, 0.45); }

EaseFn Easing::backOutWith(double overshoot) {
    return [overshoot](double t) { return backOutAt(t, overshoot); };
}
EaseFn Easing::elasticOutWith(double amplitude, double period) {
    // The period is a divisor in the curve, so zero or less falls back to the default.
    if (period <= 0) period = 0.3;
    return [amplitude, period](double t) { return elasticOutAt(t, amplitude, period); };
}
EaseFn Easing::elasticInOutWith(double amplitude, double period) {
    if (period <= 0) period = 0.45;
    return [amplitude, period](double t) { return elasticInOutAt(t, amplitude, period); };
}

EaseFn Easing::byName(const std::string& name) {
    using F = double (*)(double);
    static const std::pair<const char*, F> table[] = {
        {"linear", linear},       {"quadIn", quadIn},       {"quadOut", quadOut},
        {"quadInOut", quadInOut}, {"cubicOut", cubicOut},   {"quintIn", quintIn},
        {"quintOut", quintOut},   {"quintInOut", quintInOut}, {"backOut", backOut},
        {"elasticOut", elasticOut}, {"elasticInOut", elasticInOut},
    };
    for (auto& [n, f] : table)
        if (name == n) return f;
    // Becomes an empty EaseFn, which must be tested before it is called; TweenOptions accepts it
    // as the default curve.
    return nullptr;
}

} // namespace plat
