#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Application.h"
#include "platform/render3d/SceneRenderer.h"

struct Px {
    int r, g, b;
};

// A headless window with a 3D renderer; draws a scene and reads pixels back by screen position
// (origin top left).
class RenderFixture : public ::testing::Test {
protected:
    static constexpr int W = 320, H = 240;
    void SetUp() override;
    void TearDown() override;

    // Clears to the background colour, draws and reads the frame.
    void draw(uint32_t background = 0x000000);
    Px at(int x, int y) const;
    // Where a world point lands on screen (top-left origin).
    glm::vec2 project(const glm::vec3& p) const;
    Px atWorld(const glm::vec3& p) const;

    // Pictures the renderer finds by name.
    std::map<std::string, plat::ImagePtr> pictures;
    std::map<std::string, std::array<plat::ImagePtr, 6>> cubes;

    std::unique_ptr<plat::Application> app;
    std::unique_ptr<plat::render3d::SceneRenderer> renderer;
    plat::scene::Scene scene;
    plat::scene::Camera camera;

private:
    std::vector<unsigned char> pixels_;
};

plat::scene::MaterialPtr colourMaterial(uint32_t rgb, bool lit = false);
// A square of side s in the x-y plane facing -z (towards a camera at negative z), v = 0 at its
// bottom edge, u from 0 to uMax.
plat::scene::GeometryPtr facingSquare(float s, float uMax = 1);
std::shared_ptr<plat::scene::Mesh> meshAt(plat::scene::GeometryPtr g, plat::scene::MaterialPtr m, glm::vec3 at);
bool near(Px p, Px want, int tolerance = 12);
