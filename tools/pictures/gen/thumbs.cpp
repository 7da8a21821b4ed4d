// Course thumbnails: a stylised scene of each course's environment. Each course is one row of the
// table below; a picture dropped into tools/pictures/thumbs/<name>.png is used instead.
#include "Canvas.h"
#include "Draw.h"
#include "GenMain.h"
#include "Scene.h"

using namespace art;

namespace {

struct Course {
    const char* id;
    ScenePlan scene;
};

// The four flags sit side by side as plain bools, so swapping two in a table row still compiles;
// their order is ramp, bridge, water, stacks.
ScenePlan plan(const char* env, uint32_t seed, double hills, bool ramp, bool bridge, bool water, bool stacks,
               double carX) {
    ScenePlan s;
    s.env = env;
    s.seed = seed;
    s.hills = hills;
    s.ramp = ramp;
    s.bridge = bridge;
    s.water = water;
    s.stacks = stacks;
    s.carX = carX;
    // The sun's place follows from the seed and takes one of seven values from 0.15 to 0.81. Seed
    // 11 leaves 4, giving 0.59, so a new seed may move the sun too.
    s.sunX = 0.15 + (seed % 7) * 0.11;
    return s;
}

const Course kCourses[] = {
    {"A01", plan("arctic", 11, 0.4, true, false, false, false, 0.3)},
    {"A02", plan("arctic", 12, 0.8, false, true, false, true, 0.42)},
    {"A03", plan("arctic", 13, 1.0, true, false, false, true, 0.42)},
    {"A04", plan("arctic", 14, 0.6, false, false, false, true, 0.45)},
    {"B01", plan("tropical", 21, 0.5, true, false, false, true, 0.42)},
    {"B02", plan("tropical", 22, 0.7, false, true, true, false, 0.38)},
    {"B03", plan("tropical", 23, 0.9, true, false, false, false, 0.3)},
    {"B04", plan("tropical", 24, 0.4, false, true, true, true, 0.42)},
    {"B05", plan("tropical", 25, 1.0, true, true, true, false, 0.3)},
    {"C01", plan("city", 31, 0.3, true, false, false, true, 0.42)},
    {"C02", plan("city", 32, 0.6, false, true, false, true, 0.42)},
    {"C03", plan("city", 33, 0.8, true, false, false, false, 0.35)},
    {"C04", plan("city", 34, 0.5, false, false, false, true, 0.45)},
    {"D01", plan("desert", 41, 0.4, true, false, false, true, 0.42)},
    {"D02", plan("desert", 42, 0.7, false, true, false, false, 0.38)},
    {"D03", plan("desert", 43, 1.0, true, false, false, true, 0.42)},
    {"D04", plan("desert", 44, 0.6, false, false, false, true, 0.42)},
    {"D05", plan("desert", 45, 0.9, true, true, false, false, 0.3)},
};

void thumb(const std::string& path, const Course& course) {
    const int S = 256;
    Canvas c(S, S, false);
    paintScene(c.cr(), S, S, course.scene);
    c.save(path);
}

} // namespace

int main(int argc, char** argv) {
    // Keyed by name, so a repeated id would replace the earlier course's painter without any
    // error.
    std::map<std::string, Painter> painters;
    // The painters run after this loop and hold references to the courses. That works because
    // course refers to an element of the static table; looping over copies would leave the
    // references dangling.
    for (const Course& course : kCourses)
        painters[std::string("level_thumb_") + course.id] = [&course](const std::string& p) { thumb(p, course); };
    return runGenerators(argc, argv, painters);
}
