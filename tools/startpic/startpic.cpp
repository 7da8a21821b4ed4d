// startpic OUT.jpg
// The title scene shown while the game starts: a desert course at sunset with the truck leaping
// off a ramp. It stays behind every menu screen, which brings its own logo, so it carries none.
// Painted at 1600 x 960 and written as a JPEG.
#include "CarArt.h"
#include "Canvas.h"
#include "Draw.h"
#include "Scene.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cstdio>
#include <cstring>
#include <vector>

using namespace art;

int main(int argc, char** argv) {
    static const char* const USAGE = "usage: startpic OUT.jpg\n";
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) return std::fputs(USAGE, stdout), 0;
    if (argc != 2) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    const int W = 1600, H = 960;
    Canvas c(W, H, false);
    cairo_t* cr = c.cr();
    ScenePlan scene;
    scene.env = "desert";
    scene.seed = 7;
    scene.hills = 0.6;
    scene.ramp = true;
    scene.stacks = true;
    scene.car = false;
    scene.sunX = 0.62;
    paintScene(cr, W, H, scene);
    // The truck in the air past the ramp, nose up, with a dust trail behind it.
    double cx = W * 0.7, cy = groundY(scene, W, H, W * 0.7) - H * 0.13;
    for (int i = 0; i < 7; ++i) {
        double t = i / 6.0;
        cairo_arc(cr, cx - W * (0.1 + 0.05 * t), cy + H * (0.12 + 0.05 * t), H * (0.025 + 0.03 * t), 0, 2 * 3.14159265);
        cairo_set_source_rgba(cr, 0.85, 0.7, 0.48, 0.5 * (1 - t));
        cairo_fill(cr);
    }
    // Its shadow on the ground below.
    cairo_save(cr);
    cairo_translate(cr, cx + W * 0.02, groundY(scene, W, H, cx) + 6);
    cairo_scale(cr, 1, 0.15);
    cairo_arc(cr, 0, 0, W * 0.11, 0, 2 * 3.14159265);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.18);
    cairo_fill(cr);
    paintCar(cr, cx, cy, 2.0, "brovik", "fast_fire", -0.2, false);
    // Pull the pixels out of Cairo (x8r8g8b8) into RGB for the JPEG writer.
    cairo_surface_flush(c.surface());
    const unsigned char* data = cairo_image_surface_get_data(c.surface());
    int stride = cairo_image_surface_get_stride(c.surface());
    std::vector<unsigned char> rgb(size_t(W) * H * 3);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            uint32_t p = reinterpret_cast<const uint32_t*>(data + y * stride)[x];
            unsigned char* o = &rgb[(size_t(y) * W + x) * 3];
            o[0] = (p >> 16) & 0xff;
            o[1] = (p >> 8) & 0xff;
            o[2] = p & 0xff;
        }
    if (!stbi_write_jpg(argv[1], W, H, 3, rgb.data(), 90)) {
        std::fprintf(stderr, "startpic: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
