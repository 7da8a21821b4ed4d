#include "platform/render3d/View3DSlot.h"

namespace plat::render3d {

void View3DSlot::attach(StageFrame& frame, const std::shared_ptr<SceneRenderer>& sceneRenderer,
                        const std::shared_ptr<scene::Scene>& scene, const std::shared_ptr<scene::Camera>& camera) {
    std::weak_ptr<SceneRenderer> weakRenderer = sceneRenderer;
    std::weak_ptr<scene::Scene> weakScene = scene;
    std::weak_ptr<scene::Camera> weakCamera = camera;
    frame.setView3D([weakRenderer, weakScene, weakCamera](Renderer& r) {
        auto renderer = weakRenderer.lock();
        auto s = weakScene.lock();
        auto c = weakCamera.lock();
        if (!renderer || !s || !c) return;
        r.flush(); // whatever 2D work is batched belongs under the view
        const int w = r.targetWidth(), h = r.targetHeight();
        renderer->render(*s, *c, Viewport{0, 0, w, h, h});
        r.restoreTarget();
    });
}

void View3DSlot::detach(StageFrame& frame) { frame.setView3D(nullptr); }

} // namespace plat::render3d
