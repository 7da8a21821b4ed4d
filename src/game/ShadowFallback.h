#pragma once
#include <vector>

// Keeps a run at its frame rate on a machine too slow for its shadows. Frames are judged a
// second at a time: when the middle one of them took most of the frame interval, the shadows
// step down once, soft -> hard -> none, and the next second is judged afresh. A single slow
// frame (a picture decoded, a sound started) moves nothing; the shadows never come back, so
// a machine on the edge does not flicker between the two looks.
class ShadowFallback {
public:
    enum class Level { Soft, Hard, Off };

    // frameIntervalMs: the run's frame interval; framesJudged: the frames of one judgement;
    // start: where an earlier run of the session left the shadows.
    explicit ShadowFallback(double frameIntervalMs, int framesJudged = 48, Level start = Level::Soft);

    // One frame's work time. True when the level has just stepped down.
    bool addFrame(double workMs);
    Level level() const { return _level; }
    // The middle frame time of the last second judged.
    double judgedMs() const { return _judgedMs; }
    // The share of the frame interval above which a second's middle frame counts as too slow.
    static constexpr double kTooSlowShare = 0.8;

private:
    double _limitMs;
    int _framesJudged;
    std::vector<double> _frames;
    Level _level = Level::Soft;
    double _judgedMs = 0;
};
