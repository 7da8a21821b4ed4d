/*
 * Collects frame times in separate batches and lowers the shadow level when a batch's median
 * exceeds the limit.
 */
#include "game/ShadowFallback.h"

#include <algorithm>

ShadowFallback::ShadowFallback(double frameIntervalMs, int framesJudged, Level start)
    : _limitMs(kTooSlowShare * frameIntervalMs), _framesJudged(std::max(1, framesJudged)), _level(start) {
    _frames.reserve(static_cast<size_t>(_framesJudged));
}

bool ShadowFallback::addFrame(double workMs) {
    if (_level == Level::Off) return false;
    _frames.push_back(workMs);
    if (static_cast<int>(_frames.size()) < _framesJudged) return false;
    // For 48 frames this is index 24, the 25th smallest; nth_element places it without a full
    // sort.
    auto middle = _frames.begin() + static_cast<long>(_frames.size() / 2);
    std::nth_element(_frames.begin(), middle, _frames.end());
    _judgedMs = *middle;
    const bool tooSlow = _judgedMs > _limitMs;
    _frames.clear();
    if (!tooSlow) return false;
    _level = _level == Level::Soft ? Level::Hard : Level::Off;
    return true;
}
