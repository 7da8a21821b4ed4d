#pragma once
#include <memory>
#include <optional>
#include <vector>

// A run's pose samples and their replay onto the ghost. Samples sit every third game tick t:
// x, y and rotation about z (degrees) at slots t, t + 1 and t + 2; an x of 0 means no sample.
class GhostVehicleRecorder {
public:
    using Samples = std::shared_ptr<const std::vector<int>>;

    // Where the ghost's mesh goes: x, y, z (always 0) and rotation about z in degrees.
    struct Pose {
        double x = 0;
        double y = 0;
        double z = 0;
        double rotationZ = 0;
    };

    static constexpr int MAX_TICKS = 10000;

    GhostVehicleRecorder() = default;

    // The run to replay; shared, not copied. Null: nothing to replay.
    void setData(Samples data) { _data = std::move(data); }
    bool hasData() const { return _data != nullptr; }
    const Samples& getData() const { return _data; }
    // The recording itself; later record() calls show in it.
    const std::vector<int>& getNewData() const { return _newData; }

    // Stores one sample: only ticks that are multiples of 3 and below MAX_TICKS.
    void record(int x, int y, int rotation, int tick);
    // The ghost's pose at that tick, interpolated between the samples of the last two whole
    // sample ticks; none where the mesh is to stay as it is (no data, past the end, a missing
    // sample, or a sample cut short by the end of the data).
    std::optional<Pose> replay(int tick) const;

private:
    Samples _data;
    std::vector<int> _newData;
};
