/*
 * Writes pose samples into a flat, growing array and reads another such array back as interpolated
 * poses.
 */
#include "game/GhostVehicleRecorder.h"

void GhostVehicleRecorder::record(int x, int y, int rotation, int tick) {
    if (tick < 0 || tick % 3 != 0 || tick >= MAX_TICKS) return;
    const size_t t = static_cast<size_t>(tick);
    if (t >= _newData.size()) _newData.resize(t + 25, 0);
    // Growth by 25 can end mid-sample: tick 0 gives 25 slots, but tick 24 needs 27.
    if (_newData.size() < t + 3) _newData.resize(t + 3, 0);
    _newData[t] = x;
    _newData[t + 1] = y;
    _newData[t + 2] = rotation;
}

std::optional<GhostVehicleRecorder::Pose> GhostVehicleRecorder::replay(int tick) const {
    if (!_data || tick < 0) return std::nullopt;
    const std::vector<int>& d = *_data;
    const size_t cur = static_cast<size_t>(tick / 3 * 3);
    const size_t prev = cur >= 3 ? cur - 3 : 0;
    // All three values of both samples must lie inside the data.
    if (cur + 2 >= d.size() || d[cur] == 0 || d[prev] == 0) return std::nullopt;
    // The pose trails the recording: ticks 3, 4 and 5 move from sample 0 to sample 3 at about 1/3,
    // 2/3 and 1.
    const double f = (tick % 3) / 3.0 + 0.3333;
    Pose p;
    p.x = d[prev] + (static_cast<double>(d[cur]) - d[prev]) * f;
    p.y = d[prev + 1] + (static_cast<double>(d[cur + 1]) - d[prev + 1]) * f;
    p.z = 0;
    p.rotationZ = d[prev + 2] + (static_cast<double>(d[cur + 2]) - d[prev + 2]) * f;
    return p;
}
