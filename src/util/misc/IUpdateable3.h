#pragma once

// Anything updated once per frame, by the frame updater or by its owner.
// A listener that is destroyed while still registered with the updater takes itself off
// the list, so the updater never calls into a dead object.
class IUpdateable3 {
public:
    IUpdateable3() = default;
    IUpdateable3(const IUpdateable3&) = default;
    IUpdateable3& operator=(const IUpdateable3&) = default;
    virtual ~IUpdateable3();

    // dt: whole milliseconds since the previous pass; tick: the caller's frame counter.
    virtual void update(double dt, int tick) = 0;
};
