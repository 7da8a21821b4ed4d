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
    SceneSpec scene;
};

SceneSpec spec(const char* env, uint32_t seed, double hills, bool ramp, bool bridge, bool water, bool stacks,
               double carX) {
    SceneSpec s;
    s.env = env;
    s.seed = seed;
    s.hills = hills;
    s.ramp = ramp;
    s.bridge = bridge;
    s.water = water;
    s.stacks = stacks;
    s.carX = carX;
    s.sunX = 0.15 + (seed % 7) * 0.11;
    return s;
}

const Course kCourses[] = {
    {"A01", spec("arctic", 11, 0.4, true, false, false, false, 0.3)},
    {"A02", spec("arctic", 12, 0.8, false, true, false, true, 0.42)},
    {"A03", spec("arctic", 13, 1.0, true, false, false, true, 0.42)},
    {"A04", spec("arctic", 14, 0.6, false, false, false, true, 0.45)},
    {"B01", spec("tropical", 21, 0.5, true, false, false, true, 0.42)},
    {"B02", spec("tropical", 22, 0.7, false, true, true, false, 0.38)},
    {"B03", spec("tropical", 23, 0.9, true, false, false, false, 0.3)},
    {"B04", spec("tropical", 24, 0.4, false, true, true, true, 0.42)},
    {"B05", spec("tropical", 25, 1.0, true, true, true, false, 0.3)},
    {"C01", spec("city", 31, 0.3, true, false, false, true, 0.42)},
    {"C02", spec("city", 32, 0.6, false, true, false, true, 0.42)},
    {"C03", spec("city", 33, 0.8, true, false, false, false, 0.35)},
    {"C04", spec("city", 34, 0.5, false, false, false, true, 0.45)},
    {"D01", spec("desert", 41, 0.4, true, false, false, true, 0.42)},
    {"D02", spec("desert", 42, 0.7, false, true, false, false, 0.38)},
    {"D03", spec("desert", 43, 1.0, true, false, false, true, 0.42)},
    {"D04", spec("desert", 44, 0.6, false, false, false, true, 0.42)},
    {"D05", spec("desert", 45, 0.9, true, true, false, false, 0.3)},
};

void thumb(const std::string& path, const Course& course) {
    const int S = 256;
    Canvas c(S, S, false);
    paintScene(c.cr(), S, S, course.scene);
    c.save(path);
}

} // namespace

int main(int argc, char** argv) {
    std::map<std::string, Painter> painters;
    for (const Course& course : kCourses)
        painters[std::string("level_thumb_") + course.id] = [&course](const std::string& p) { thumb(p, course); };
    return runGenerators(argc, argv, painters);
}
