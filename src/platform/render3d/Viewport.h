#pragma once

namespace plat::render3d {

// A rectangle of the target in pixels, origin top left as in the 2D layers; targetHeight is the
// height of the whole target (GL counts rows from the bottom).
struct Viewport {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int targetHeight = 0;
};

} // namespace plat::render3d
