#pragma once
#include <functional>
#include <string>

namespace plat {

// Easing curves: progress t from 0 to 1 in, eased progress out (0 at t = 0, 1 at t = 1; elastic
// and back curves overshoot in between).
using EaseFn = std::function<double(double)>;

class Easing {
public:
    static double linear(double t);
    static double quadIn(double t);
    static double quadOut(double t); // the default of every tween
    static double quadInOut(double t);
    static double cubicOut(double t);
    static double quintIn(double t);
    static double quintOut(double t);
    static double quintInOut(double t);
    static double backOut(double t);
    static double elasticOut(double t);
    static double elasticInOut(double t);

    // Back ease-out with its overshoot (1.70158 by default: about 10 %).
    static EaseFn backOutWith(double overshoot);
    // Elastic curves with amplitude and period as fractions of the tween's time
    // (defaults: amplitude 1, period 0.3 for the ease-out and 0.45 for the in-out).
    static EaseFn elasticOutWith(double amplitude, double period);
    static EaseFn elasticInOutWith(double amplitude, double period);

    // By name: "linear", "quadIn", "quadOut", "quadInOut", "cubicOut", "quintIn", "quintOut",
    // "quintInOut", "backOut", "elasticOut", "elasticInOut". Null for any other name.
    static EaseFn byName(const std::string& name);
};

} // namespace plat
