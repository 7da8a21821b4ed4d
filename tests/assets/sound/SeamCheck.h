#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace seam {

// How large the step from a loop's last sample to its first is, compared with
// the usual sample-to-sample steps around that point (RMS over `window`
// neighbours on each side). A loop that joins cleanly scores about 1; a click
// scores far higher.
inline double jumpRatio(const std::vector<float>& x, size_t window = 512)
{
    const long n = static_cast<long>(x.size());
    auto at = [&](long i) { return x[static_cast<size_t>(((i % n) + n) % n)]; };
    double sum = 0;
    long count = 0;
    for (long i = -static_cast<long>(window); i < static_cast<long>(window); ++i) {
        if (i == -1)
            continue; // the seam itself
        double d = at(i + 1) - at(i);
        sum += d * d;
        ++count;
    }
    double typical = std::sqrt(sum / static_cast<double>(count));
    double jump = std::fabs(at(0) - at(-1));
    // A silent neighbourhood only has to meet silence.
    return typical < 1e-6 ? jump / 1e-6 : jump / typical;
}

inline double rms(const std::vector<float>& x, size_t from, size_t count)
{
    double sum = 0;
    for (size_t i = from; i < from + count && i < x.size(); ++i)
        sum += static_cast<double>(x[i]) * x[i];
    return count ? std::sqrt(sum / static_cast<double>(count)) : 0.0;
}

// Sign changes per second: a rough pitch for simple tones.
inline double crossingsPerSecond(const std::vector<float>& x, double sampleRate)
{
    size_t changes = 0;
    for (size_t i = 1; i < x.size(); ++i)
        if ((x[i - 1] < 0) != (x[i] < 0))
            ++changes;
    return x.empty() ? 0.0 : changes * sampleRate / static_cast<double>(x.size());
}

} // namespace seam
