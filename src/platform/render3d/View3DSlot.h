#pragma once
#include <memory>

#include "platform/render3d/SceneRenderer.h"
#include "platform/stage/StageFrame.h"

namespace plat::render3d {

// Puts a scene into a stage frame's 3D slot: each frame the renderer draws it from the camera
// over the whole target, then the 2D layers draw on top. The slot holds renderer, scene and
// camera only weakly, so a run that drops them simply stops drawing (detach() or another
// setView3D removes the slot itself). The slot's key is the scene's (ScenePictureKey), so a frame
// whose scene and camera stand still is not drawn again in a window that keeps unchanged frames.
class View3DSlot {
public:
    static void attach(StageFrame& frame, const std::shared_ptr<SceneRenderer>& renderer,
                       const std::shared_ptr<scene::Scene>& scene, const std::shared_ptr<scene::Camera>& camera);
    static void detach(StageFrame& frame);
};

} // namespace plat::render3d
