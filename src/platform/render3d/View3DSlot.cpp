/*
 * Wraps one renderer, scene and camera in three callbacks for the stage frame, to draw the view,
 * to key its picture and to prepare its shadow maps, each locking the three objects afresh when it
 * runs.
 */
#include "platform/render3d/View3DSlot.h"

#include "platform/render3d/ScenePictureKey.h"

namespace plat::render3d {

void View3DSlot::attach(StageFrame& frame, const std::shared_ptr<SceneRenderer>& sceneRenderer,
                        const std::shared_ptr<scene::Scene>& scene, const std::shared_ptr<scene::Camera>& camera) {
    std::weak_ptr<SceneRenderer> weakRenderer = sceneRenderer;
    std::weak_ptr<scene::Scene> weakScene = scene;
    std::weak_ptr<scene::Camera> weakCamera = camera;
    auto draw = [weakRenderer, weakScene, weakCamera](Renderer& r) {
        auto renderer = weakRenderer.lock();
        auto s = weakScene.lock();
        auto c = weakCamera.lock();
        // The locks keep all three alive until the call ends; with one gone, it returns before
        // touching the batch or the target.
        if (!renderer || !s || !c) return;
        r.flush(); // whatever 2D work is batched belongs under the view
        const int w = r.targetWidth(), h = r.targetHeight();
        renderer->render(*s, *c, Viewport{0, 0, w, h, h});
        r.restoreTarget();
    };
    // The renderer's own settings (shadows) are not in the key: who changes them redraws.
    auto key = [weakRenderer, weakScene, weakCamera](PictureKey& k) {
        auto renderer = weakRenderer.lock();
        auto s = weakScene.lock();
        auto c = weakCamera.lock();
        // Added even when an object is gone, so the key tells a lost view from a live one.
        k.add(renderer && s && c);
        if (renderer && s && c) ScenePictureKey::add(k, *s, *c, renderer->time());
    };
    auto prepare = [weakRenderer, weakScene, weakCamera](int w, int h) {
        auto renderer = weakRenderer.lock();
        auto s = weakScene.lock();
        auto c = weakCamera.lock();
        // Must match the viewport in draw: render() reuses this work only for the same scene,
        // camera and size.
        if (renderer && s && c) renderer->prepare(*s, *c, Viewport{0, 0, w, h, h});
    };
    frame.setView3D(std::move(draw), std::move(key), std::move(prepare));
}

// Empties the slot whoever filled it.
void View3DSlot::detach(StageFrame& frame) { frame.setView3D(nullptr); }

} // namespace plat::render3d
