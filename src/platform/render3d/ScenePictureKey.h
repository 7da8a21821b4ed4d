#pragma once
#include "platform/core/PictureKey.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Scene.h"

namespace plat::render3d {

// What a scene renderer's picture of a scene depends on, for the stage frame's unchanged-frame
// check: the camera, the lights, fog and sky, and every node drawn with its place, geometry and
// material. Geometries are seen as the renderer sees them: small ones by their contents (they
// are checked for edits every frame), large ones by their sizes. The renderer's clock counts
// only while a material animates with it (water without a normal map).
class ScenePictureKey {
public:
    static void add(PictureKey& key, const scene::Scene& scene, const scene::Camera& camera, double rendererTime);
};

} // namespace plat::render3d
