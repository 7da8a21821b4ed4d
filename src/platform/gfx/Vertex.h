#pragma once

namespace plat {

// One corner of a batched triangle: position in target pixels, texture coordinates, and the
// colour transform (multipliers, offsets in 0..1) applied to the straight texel colour.
struct Vertex {
    float x, y, u, v;
    float mr, mg, mb, ma;
    float orr, og, ob, oa;
};

} // namespace plat
