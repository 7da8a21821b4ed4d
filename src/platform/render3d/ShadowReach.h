#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace plat::render3d {

// Where on the screen a caster's shadow can fall on a receiver. The caster is known by its
// footprint across the light's beam (a rectangle in the light's frame); its shadow lies in the
// prism that the footprint sweeps along the beam, so on the receiver's world box it lies where
// box and prism meet. The screen rectangle around that meeting bounds the pixels
// that may need the shadow lookup; every other pixel of the receiver is sunlit.
class ShadowReach {
public:
    // A rectangle of window pixels, [x0, x1) by [y0, y1), y up as GL counts.
    struct Rect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x0 >= x1 || y0 >= y1; }
        long area() const { return empty() ? 0 : static_cast<long>(x1 - x0) * (y1 - y0); }
        Rect unite(const Rect& o) const;
        Rect meet(const Rect& o) const;
    };

    // worldToLight: the light's frame (its z along the beam); lo, hi: the caster's footprint
    // across the beam, in that frame's x and y. clip: the camera's projection times view;
    // viewport: the pixels the clip space maps to. The answer lies within the viewport, a
    // pixel wider than the meeting on each side, and is empty where they do not meet before
    // the camera.
    static Rect onScreen(const glm::vec3& boxMin, const glm::vec3& boxMax, const glm::mat4& worldToLight,
                         const glm::vec2& lo, const glm::vec2& hi, const glm::mat4& clip, const Rect& viewport);
    // The receiver's own box on the screen, under the same rules.
    static Rect ofBox(const glm::vec3& boxMin, const glm::vec3& boxMax, const glm::mat4& clip, const Rect& viewport);
};

} // namespace plat::render3d
