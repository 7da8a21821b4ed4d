/*
 * Turns a frequency and Q into five filter coefficients and runs samples through them one at a
 * time. The designs divide by a0 up front, so process does no division. The last two inputs and
 * outputs live in the object, so one instance serves one signal and needs its samples in order.
 */
#include "Biquad.h"

#include <cmath>
#include <numbers>

namespace {

struct Coeffs {
    double b0, b1, b2, a0, a1, a2;
};

// Not yet divided by a0. The b terms and the a terms both sum to 2 - 2c, so a steady input passes
// at gain 1.
Coeffs lowpassCoeffs(double sampleRate, double freq, double q)
{
    double w = 2.0 * std::numbers::pi * freq / sampleRate;
    double alpha = std::sin(w) / (2.0 * q);
    double c = std::cos(w);
    return {(1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha};
}

} // namespace


Biquad Biquad::lowpass(double sampleRate, double freq, double q)
{
    Biquad b;
    b.setLowpass(sampleRate, freq, q);
    return b;
}

Biquad Biquad::highpass(double sampleRate, double freq, double q)
{
    double w = 2.0 * std::numbers::pi * freq / sampleRate;
    double alpha = std::sin(w) / (2.0 * q);
    double c = std::cos(w);
    Biquad b;
    double a0 = 1 + alpha;
    b._b0 = (1 + c) / 2 / a0;
    b._b1 = -(1 + c) / a0;
    b._b2 = (1 + c) / 2 / a0;
    b._a1 = -2 * c / a0;
    b._a2 = (1 - alpha) / a0;
    return b;
}

Biquad Biquad::bandpass(double sampleRate, double freq, double q)
{
    // Constant 0 dB peak gain.
    double w = 2.0 * std::numbers::pi * freq / sampleRate;
    double alpha = std::sin(w) / (2.0 * q);
    double c = std::cos(w);
    Biquad b;
    double a0 = 1 + alpha;
    b._b0 = alpha / a0;
    b._b1 = 0;
    b._b2 = -alpha / a0;
    b._a1 = -2 * c / a0;
    b._a2 = (1 - alpha) / a0;
    return b;
}

void Biquad::setLowpass(double sampleRate, double freq, double q)
{
    Coeffs k = lowpassCoeffs(sampleRate, freq, q);
    _b0 = k.b0 / k.a0;
    _b1 = k.b1 / k.a0;
    _b2 = k.b2 / k.a0;
    _a1 = k.a1 / k.a0;
    _a2 = k.a2 / k.a0;
}

double Biquad::process(double x)
{
    double y = _b0 * x + _b1 * _x1 + _b2 * _x2 - _a1 * _y1 - _a2 * _y2;
    // The older slot is filled first; otherwise x would land in both.
    _x2 = _x1;
    _x1 = x;
    _y2 = _y1;
    _y1 = y;
    return y;
}

void Biquad::reset()
{
    _x1 = _x2 = _y1 = _y2 = 0;
}

std::vector<float> Biquad::processLoop(const std::vector<float>& in, int laps)
{
    std::vector<float> out(in.size());
    // State carries over between laps, so the end of one rings into the start of the next.
    for (int lap = 0; lap < laps; ++lap) {
        for (size_t i = 0; i < in.size(); ++i)
            out[i] = static_cast<float>(process(in[i]));
    }
    return out;
}
