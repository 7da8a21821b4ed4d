/*
 * Shows a cell of a strip by rewriting the texture coordinates of a quad whose corners stay put.
 */
#include "game/fx/AnimatedSprite3D.h"

#include <algorithm>

AnimatedSprite3D::AnimatedSprite3D(plat::scene::MaterialPtr material, double width, double height, int numFrames)
    : Billboard(std::move(material), width, height), _numFrames(std::max(1, numFrames)) {
    quad = std::make_shared<plat::scene::Geometry>();
    quad->positions = {-0.5f, 0.5f, 0, 0.5f, 0.5f, 0, 0.5f, -0.5f, 0, -0.5f, -0.5f, 0};
    quad->normals = {0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1};
    quad->uvs.assign(8, 0.0f);
    quad->indices = {0, 1, 2, 0, 2, 3};
    updateUVs(0);
}

void AnimatedSprite3D::updateUVs(int f) {
    // The constructor keeps _numFrames at 1 or more, so the bounds are in order and the divisions
    // below never meet zero.
    f = std::clamp(f, 0, _numFrames - 1);
    // With 4 frames, f = 1 spans u from 0.25 to 0.5.
    const float u0 = static_cast<float>(f) / _numFrames, u1 = static_cast<float>(f + 1) / _numFrames;
    // v = 0 is the picture's bottom row: the top corners take the top of the cell.
    quad->uvs = {u0, 1, u1, 1, u1, 0, u0, 0};
}
