/*
 * Synthesises six stereo sounds from noise, sines and filters: two loops and four one-shots. Each
 * builder creates raw excitation, shapes it with Biquad filters and envelopes, mixes it into left
 * and right, then scales it to a chosen peak. Loops use wrapped grains, whole-cycle modulation and
 * multi-lap filtering so that the end meets the start, while one-shots filter in a single pass and
 * finish with fadeEdges. Random values come from locally seeded generators, so no sound depends on
 * which others were built before it, but adding or moving a draw inside a builder changes what
 * follows it there.
 */
#include "SfxLibrary.h"

#include "Biquad.h"
#include "Rng.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double SR = Sound::SAMPLE_RATE;
constexpr double TWO_PI = 2.0 * std::numbers::pi;

// Rounds rather than truncates, so a product that lands just under a whole number does not lose a
// frame.
size_t framesOf(double seconds)
{
    return static_cast<size_t>(std::lround(seconds * SR));
}

float peak(const Sound& s)
{
    float p = 0;
    for (size_t i = 0; i < s.frames(); ++i)
        p = std::max({p, std::fabs(s.left[i]), std::fabs(s.right[i])});
    return p;
}

// One gain, taken from the louder channel, is applied to both, which keeps the stereo balance. A
// silent sound is left alone, since its peak of zero cannot be divided by.
void normalise(Sound& s, float target)
{
    float p = peak(s);
    if (p <= 0)
        return;
    float g = target / p;
    for (size_t i = 0; i < s.frames(); ++i) {
        s.left[i] *= g;
        s.right[i] *= g;
    }
}

// Gentle saturation; pointwise, so it keeps a loop periodic.
void saturate(std::vector<float>& v, double drive)
{
    // Dividing by tanh(drive) maps an input of 1 back to 1, so callers bring the peak to 1 first.
    // At drive 1.6 a sample of 0.5 becomes about 0.72: quiet parts rise while the peak stays put.
    // The drive must not be zero.
    double norm = std::tanh(drive);
    for (float& x : v)
        x = static_cast<float>(std::tanh(x * drive) / norm);
}

// One-shots begin and end exactly at silence so they never click.
void fadeEdges(Sound& s, double inSeconds, double outSeconds)
{
    size_t n = s.frames();
    size_t fin = std::min(n, framesOf(inSeconds));
    size_t fout = std::min(n, framesOf(outSeconds));
    // The gain is 0 at i = 0, so the outermost sample becomes exactly zero. A zero-length fade
    // skips its loop and leaves that edge untouched. If the two fades overlap, their gains
    // multiply.
    for (size_t i = 0; i < fin; ++i) {
        float g = static_cast<float>(i) / static_cast<float>(fin);
        s.left[i] *= g;
        s.right[i] *= g;
    }
    for (size_t i = 0; i < fout; ++i) {
        float g = static_cast<float>(i) / static_cast<float>(fout);
        s.left[n - 1 - i] *= g;
        s.right[n - 1 - i] *= g;
    }
}

std::vector<float> noise(Rng& rng, size_t n)
{
    std::vector<float> v(n);
    for (float& x : v)
        x = static_cast<float>(rng.bipolar());
    return v;
}

// Adds a short noise grain at position `at`, wrapping round the end of a loop.
void addGrain(std::vector<float>& v, Rng& rng, size_t at, size_t length, double amp, bool wrap)
{
    for (size_t k = 0; k < length; ++k) {
        size_t i = at + k;
        if (i >= v.size()) {
            if (!wrap)
                return;
            i %= v.size();
        }
        // Half a sine over the grain; the half-sample offset makes it symmetrical, so it rises
        // from near zero and returns there without a click.
        double env = std::sin(std::numbers::pi * (k + 0.5) / length);
        v[i] += static_cast<float>(amp * env * rng.bipolar());
    }
}

} // namespace

Sound SfxLibrary::engineLow()
{
    // 50 firings a second at normal speed; 30 firings make a 0.6 s loop.
    constexpr size_t PERIOD = 882;
    constexpr size_t FIRINGS = 30;
    // A whole number of periods. The half-rate hum below completes FIRINGS / 2 = 15 cycles, so an
    // odd count would break it at the loop point.
    constexpr size_t N = PERIOD * FIRINGS;
    const double f0 = SR / PERIOD;
    // Four cylinders that do not fire quite alike give the motor its lope.
    const double cylinder[4] = {1.0, 0.82, 0.93, 0.77};

    Rng rng(0xE1A61E);
    std::vector<float> excitation(N, 0.0f);
    std::vector<float> clatter(N, 0.0f);
    for (size_t k = 0; k < FIRINGS; ++k) {
        // Each firing varies by up to a tenth either way, so the second cylinder's 0.82 lands
        // between about 0.74 and 0.90. The start below also slips by 0 to 9 samples, which keeps
        // the pulses from sounding mechanical.
        double amp = cylinder[k % 4] * (0.9 + 0.2 * rng.uniform());
        size_t start = k * PERIOD + static_cast<size_t>(rng.uniform() * 10.0);
        for (size_t t = 0; t < 600; ++t) {
            double env = std::exp(-static_cast<double>(t) / (0.0022 * SR));
            // The bracket stays between 0.25 and 1.25, so each firing is a one-sided pulse with
            // noise riding on it rather than pure noise.
            double v = amp * env * (0.75 + 0.5 * rng.bipolar());
            excitation[(start + t) % N] += static_cast<float>(v);
        }
        // Valve tick, a little after each firing.
        addGrain(clatter, rng, (start + 300) % N, 90, 0.4 * amp, true);
    }

    // Parallel resonances over the same pulses. The default four laps let each filter settle, so
    // its ringing from the end of the loop is already present at the start.
    auto body1 = Biquad::bandpass(SR, 95, 2.5).processLoop(excitation);
    auto body2 = Biquad::bandpass(SR, 230, 3.0).processLoop(excitation);
    auto body3 = Biquad::bandpass(SR, 720, 4.0).processLoop(excitation);
    auto direct = Biquad::lowpass(SR, 1400, 0.7).processLoop(excitation);
    auto tick = Biquad::bandpass(SR, 3200, 1.5).processLoop(clatter);

    Sound s;
    s.name = "sfxEngineLow";
    s.loop = true;
    s.left.resize(N);
    s.right.resize(N);
    std::vector<float> mono(N);
    for (size_t i = 0; i < N; ++i) {
        double t = static_cast<double>(i) / SR;
        // Crank rumble at the firing rate and its harmonics: whole cycles per loop.
        double hum = 0.10 * std::sin(TWO_PI * f0 * t) + 0.05 * std::sin(TWO_PI * 2 * f0 * t + 0.7)
                     + 0.03 * std::sin(TWO_PI * 0.5 * f0 * t + 1.3);
        mono[i] = static_cast<float>(3.2 * body1[i] + 2.0 * body2[i] + 0.9 * body3[i] + 0.35 * direct[i] + hum);
    }
    // Bring the peak to 1, the level at which saturate leaves the peak unchanged.
    float p = 0;
    for (float x : mono)
        p = std::max(p, std::fabs(x));
    for (float& x : mono)
        x /= p;
    saturate(mono, 1.6);
    for (size_t i = 0; i < N; ++i) {
        // The tick goes in after saturation and with opposite signs, so it adds width and cancels
        // if the channels are summed to mono.
        s.left[i] = mono[i] + 0.05f * tick[i];
        s.right[i] = mono[i] - 0.05f * tick[i];
    }
    normalise(s, 0.8f);
    return s;
}

Sound SfxLibrary::dustScratch()
{
    const size_t N = framesOf(0.8);
    Rng rng(0xD057);
    Sound s;
    s.name = "sfxDustScratch";
    s.loop = true;

    // Builds one channel from its own seed. Two calls with different seeds give unrelated
    // textures, which are blended for stereo below.
    auto channel = [&](uint64_t seed) {
        Rng r(seed);
        std::vector<float> grains(N, 0.0f);
        // Gravel: many small grains, a few big ones (squared uniform amplitudes).
        size_t count = static_cast<size_t>(0.8 * 520);
        for (size_t g = 0; g < count; ++g) {
            size_t at = static_cast<size_t>(r.uniform() * N);
            size_t length = 20 + static_cast<size_t>(r.uniform() * 130);
            // Squaring pushes amplitudes down: a draw of 0.5 gives 0.25, and half of the grains
            // fall below that.
            double a = r.uniform();
            addGrain(grains, r, at, length, a * a, true);
        }
        auto crunch = Biquad::bandpass(SR, 2300, 0.8).processLoop(grains);
        auto lowCrunch = Biquad::bandpass(SR, 700, 1.2).processLoop(grains);

        auto hissSource = noise(r, N);
        auto hiss = Biquad::bandpass(SR, 3800, 0.9).processLoop(hissSource);
        auto rumble = Biquad::lowpass(SR, 250, 0.7).processLoop(hissSource);

        std::vector<float> out(N);
        for (size_t i = 0; i < N; ++i) {
            double ph = static_cast<double>(i) / N; // loop phase: whole cycles only
            // Swings between 0.5 and 1 at most. The 9 and 14 must stay whole numbers, or the level
            // would jump at the loop point.
            double wobble = 0.75 + 0.15 * std::sin(TWO_PI * 9 * ph) + 0.1 * std::sin(TWO_PI * 14 * ph + 1.1);
            out[i] = static_cast<float>(1.4 * crunch[i] + 0.8 * lowCrunch[i]
                                        + wobble * (0.22 * hiss[i] + 0.5 * rumble[i]));
        }
        return out;
    };
    auto a = channel(rng.next());
    auto b = channel(rng.next());
    s.left.resize(N);
    s.right.resize(N);
    for (size_t i = 0; i < N; ++i) {
        // Each side gets some of the other, so the two textures spread without sounding like
        // separate sources.
        s.left[i] = a[i] + 0.45f * b[i];
        s.right[i] = b[i] + 0.45f * a[i];
    }
    normalise(s, 0.7f);
    return s;
}

Sound SfxLibrary::dustPoff()
{
    const size_t N = framesOf(0.45);
    Rng rng(0x9F0FF);
    Sound s;
    s.name = "sfxDustPoff";
    s.left.resize(N);
    s.right.resize(N);

    auto src = noise(rng, N);
    Biquad puffL = Biquad::lowpass(SR, 2500, 0.6);
    double phase = 0;
    std::vector<float> grit(N, 0.0f);
    for (int g = 0; g < 14; ++g) {
        size_t at = static_cast<size_t>(rng.uniform() * 0.12 * SR);
        // Grains start within the first 0.12 s and do not wrap, as this sound plays once.
        addGrain(grit, rng, at, 40 + static_cast<size_t>(rng.uniform() * 80), 0.5 * rng.uniform(), false);
    }
    // One lap only: further laps would carry ringing from the end into the start of a one-shot.
    auto gritF = Biquad::bandpass(SR, 1800, 1.0).processLoop(grit, 1);
    for (size_t i = 0; i < N; ++i) {
        double t = static_cast<double>(i) / SR;
        double attack = std::min(1.0, t / 0.004);
        double freq = 45 + 50 * std::exp(-t / 0.05);
        // The pitch falls from 95 Hz towards 45 Hz, so phase is accumulated step by step.
        // Computing it as frequency times t would bend the pitch wrongly while the frequency
        // moves.
        phase += TWO_PI * freq / SR;
        double thump = attack * std::exp(-t / 0.07) * std::sin(phase);
        // Retuned before every sample, closing from 2550 Hz towards 250 Hz, so the puff starts
        // bright and turns dull.
        puffL.setLowpass(SR, 250 + 2300 * std::exp(-t / 0.06), 0.6);
        double puff = attack * std::exp(-t / 0.09) * puffL.process(src[i]);
        double v = 0.6 * thump + 2.2 * puff + 0.5 * gritF[i];
        s.left[i] = static_cast<float>(v);
        s.right[i] = static_cast<float>(v);
    }
    normalise(s, 0.85f);
    fadeEdges(s, 0.001, 0.03);
    return s;
}

Sound SfxLibrary::explosion()
{
    const size_t N = framesOf(2.2);
    Rng rng(0xB00B);
    Sound s;
    s.name = "sfxExplosion";
    s.left.resize(N);
    s.right.resize(N);

    auto shared = noise(rng, N);
    auto ownL = noise(rng, N);
    auto ownR = noise(rng, N);
    std::vector<float> debris(N, 0.0f);
    for (int g = 0; g < 90; ++g) {
        double u = rng.uniform();
        // Squaring u crowds debris towards the start: u = 0.5 lands at 0.385 s, not midway through
        // the range. Later pieces are also quieter, through the 1.2 - u factor.
        size_t at = static_cast<size_t>((0.06 + 1.3 * u * u) * SR);
        addGrain(debris, rng, at, 60 + static_cast<size_t>(rng.uniform() * 300), 0.8 * rng.uniform() * (1.2 - u), false);
    }
    auto debrisF = Biquad::bandpass(SR, 1600, 0.9).processLoop(debris, 1);
    auto crackSrc = Biquad::highpass(SR, 1500, 0.7).processLoop(shared, 1);

    // These hold separate history for left and right, so they cannot be shared. The 4000 Hz tuning
    // is replaced before the first sample is processed.
    Biquad bodyL = Biquad::lowpass(SR, 4000, 0.7);
    Biquad bodyR = Biquad::lowpass(SR, 4000, 0.7);
    Biquad smoothL = Biquad::lowpass(SR, 4000, 0.7);
    Biquad smoothR = Biquad::lowpass(SR, 4000, 0.7);
    double phase = 0;
    std::vector<float> l(N), r(N);
    for (size_t i = 0; i < N; ++i) {
        double t = static_cast<double>(i) / SR;
        double attack = std::min(1.0, t / 0.003);
        double cutoff = 140 + 3800 * std::exp(-t / 0.25);
        bodyL.setLowpass(SR, cutoff, 0.8);
        bodyR.setLowpass(SR, cutoff, 0.8);
        smoothL.setLowpass(SR, cutoff * 0.6, 0.6);
        smoothR.setLowpass(SR, cutoff * 0.6, 0.6);
        // The weights add up to 1. The fast part gives the initial blast and the slow part takes
        // over as the tail; by 1 s it is already the larger of the two.
        double env = attack * (0.75 * std::exp(-t / 0.42) + 0.25 * std::exp(-t / 1.0));
        // Mostly shared noise keeps the blast centred, and the 0.3 of private noise gives it
        // width.
        double nl = 0.7 * shared[i] + 0.3 * ownL[i];
        double nr = 0.7 * shared[i] + 0.3 * ownR[i];
        // Two low-passes in series, the second at 0.6 of the cutoff, roll off more steeply than
        // one.
        double bl = smoothL.process(bodyL.process(nl));
        double br = smoothR.process(bodyR.process(nr));
        double crack = attack * std::exp(-t / 0.018) * crackSrc[i];
        double freq = 30 + 45 * std::exp(-t / 0.2);
        phase += TWO_PI * freq / SR;
        double boom = attack * std::exp(-t / 0.35) * std::sin(phase);
        double common = 0.9 * crack + 0.6 * boom + 0.6 * debrisF[i];
        l[i] = static_cast<float>(3.2 * env * bl + common);
        r[i] = static_cast<float>(3.2 * env * br + common);
    }
    // A common peak for both channels, so that saturation drives them alike and the image does not
    // shift.
    float p = 0;
    for (size_t i = 0; i < N; ++i)
        p = std::max({p, std::fabs(l[i]), std::fabs(r[i])});
    for (size_t i = 0; i < N; ++i) {
        l[i] /= p;
        r[i] /= p;
    }
    saturate(l, 1.8);
    saturate(r, 1.8);
    s.left = l;
    s.right = r;
    normalise(s, 0.9f);
    fadeEdges(s, 0.0005, 0.25);
    return s;
}

namespace {

// Plain tone, identical in both channels. The pitch is constant, so phase can be taken straight
// from t.
Sound blip(const char* name, double freq, double seconds, double decay)
{
    const size_t N = framesOf(seconds);
    Sound s;
    s.name = name;
    s.left.resize(N);
    s.right.resize(N);
    for (size_t i = 0; i < N; ++i) {
        double t = static_cast<double>(i) / SR;
        double attack = std::min(1.0, t / 0.003);
        double env = attack * std::exp(-t / decay);
        double ph = TWO_PI * freq * t;
        // A rounded square: odd harmonics falling off fast, plus a soft octave below.
        double v = std::sin(ph) + 0.22 * std::sin(3 * ph) + 0.07 * std::sin(5 * ph) + 0.25 * std::sin(0.5 * ph);
        s.left[i] = static_cast<float>(env * v);
        s.right[i] = static_cast<float>(env * v);
    }
    normalise(s, 0.8f);
    // No fade-in is needed because the attack ramp already starts at zero. The fade-out covers the
    // last 30 percent, 0.054 s for a 0.18 s blip.
    fadeEdges(s, 0.0, seconds * 0.3);
    return s;
}

} // namespace

Sound SfxLibrary::blipReady()
{
    return blip("sfxBlip2", 659.26, 0.18, 0.09); // E5
}

Sound SfxLibrary::blipGo()
{
    // An octave above blipReady and longer, with a slower decay, so the two are easy to tell
    // apart.
    return blip("sfxBlip1", 1318.51, 0.5, 0.22); // E6
}

// Synthesises everything afresh on each call.
std::vector<Sound> SfxLibrary::all()
{
    return {engineLow(), dustScratch(), dustPoff(), explosion(), blipReady(), blipGo()};
}
