#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/DirectionalLight.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

class ChaseCamera;
namespace plat::render3d {
class SceneRenderer;
}

// The run's 3D scene parts, through which the level, the vehicle, the course factory, the
// libraries and the effects reach the scene, the camera, the fog and the shadow method.
class GraphicsComponents {
public:
    std::shared_ptr<plat::scene::Scene> getScene() const { return scene_; }
    void setScene(std::shared_ptr<plat::scene::Scene> s) { scene_ = std::move(s); }

    ChaseCamera* camera = nullptr;
    // The lights the run's materials take: the scene is lit by these. Nothing adds one, so a
    // run's materials carry no lights; the sun only casts shadows and is not among them.
    std::vector<plat::scene::DirectionalLight> lightPicker;
    // A slot for a directional light; nothing sets it.
    std::optional<plat::scene::DirectionalLight> sunLight;
    std::string skyBoxTexture;
    plat::scene::Fog fog;
    bool shadowMap = false; // materials that take the run's shadows
    // The run's 3D view; null for a run that is not drawn. Nothing reads it.
    std::shared_ptr<plat::render3d::SceneRenderer> view;

    // Every material that takes fog gets its own copy.
    plat::scene::Fog getFogMethodClone() const { return fog; }
    void addChild(const std::shared_ptr<plat::scene::Node>& node);

private:
    std::shared_ptr<plat::scene::Scene> scene_;
};
