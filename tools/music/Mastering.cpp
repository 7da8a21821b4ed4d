/*
 * Measures the whole track, then applies one gain to both channels, which keeps their balance, and
 * bends what still exceeds the knee.
 */
#include "Mastering.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double TARGET_RMS = 0.16;
constexpr double KNEE = 0.66;
constexpr double CEILING = 0.9;

float softLimit(float x)
{
    // tanh starts with slope 1, so the curve joins the straight part without a kink: 1.2 comes out
    // near 0.895, below the ceiling.
    double a = std::fabs(x);
    if (a <= KNEE)
        return x;
    double room = CEILING - KNEE;
    double y = KNEE + room * std::tanh((a - KNEE) / room);
    return static_cast<float>(x < 0 ? -y : y);
}

} // namespace

void Mastering::apply(StereoBuffer& audio)
{
    double sum = 0;
    float peak = 0;
    for (size_t i = 0; i < audio.left.size(); ++i) {
        sum += static_cast<double>(audio.left[i]) * audio.left[i] + static_cast<double>(audio.right[i]) * audio.right[i];
        peak = std::max({peak, std::fabs(audio.left[i]), std::fabs(audio.right[i])});
    }
    // Silence would make both divisions below divide by zero.
    if (audio.left.empty() || peak <= 0)
        return;
    double rms = std::sqrt(sum / (2.0 * audio.left.size()));
    // Never push the peaks more than a few dB into the knee.
    double gain = std::min(TARGET_RMS / rms, 1.2 / peak);
    for (size_t i = 0; i < audio.left.size(); ++i) {
        audio.left[i] = softLimit(static_cast<float>(audio.left[i] * gain));
        audio.right[i] = softLimit(static_cast<float>(audio.right[i] * gain));
    }
}
