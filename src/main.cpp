#include <GLES3/gl3.h>

#include <cstdio>
#include <string>

#include "platform/core/Application.h"

int main(int argc, char** argv) {
    std::string error;
    auto options = plat::Options::parse(argc, argv, &error);
    if (!options) {
        std::fprintf(stderr, "torvex: %s\n%s", error.c_str(), plat::Options::usage("torvex").c_str());
        return 2;
    }
    plat::Application app(*options);
    if (!app.init(&error)) {
        std::fprintf(stderr, "torvex: %s\n", error.c_str());
        return 1;
    }
    auto drawing = app.render.scoped([] {
        glClearColor(0.1f, 0.12f, 0.16f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    });
    return app.run();
}
