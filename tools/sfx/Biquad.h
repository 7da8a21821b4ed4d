#pragma once

#include <vector>

// Second-order IIR filter (RBJ cookbook forms), direct form I.
class Biquad {
public:
    static Biquad lowpass(double sampleRate, double freq, double q);
    static Biquad highpass(double sampleRate, double freq, double q);
    static Biquad bandpass(double sampleRate, double freq, double q);

    double process(double x);
    void reset();
    // Retunes a low-pass in place, keeping the state (for swept filters).
    void setLowpass(double sampleRate, double freq, double q);

    // Filters a loop as if it had been playing forever: runs it round several
    // times and keeps the last lap, so the output is periodic too.
    std::vector<float> processLoop(const std::vector<float>& in, int laps = 4);

private:
    double _b0 = 1, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
    double _x1 = 0, _x2 = 0, _y1 = 0, _y2 = 0;
};
