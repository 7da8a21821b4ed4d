#pragma once
#include <memory>
#include <string>

#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

class ChaseCamera;

// The run's 3D scene parts, through which the level, the vehicle, the course factory, the
// libraries and the effects reach the scene, the camera and the fog.
class GraphicsComponents {
public:
    std::shared_ptr<plat::scene::Scene> getScene() const { return scene_; }
    void setScene(std::shared_ptr<plat::scene::Scene> s) { scene_ = std::move(s); }

    ChaseCamera* camera = nullptr;
    std::string skyBoxTexture;
    plat::scene::Fog fog;
    bool shadowMap = false; // materials that take the run's shadows

    // Every material that takes fog gets its own copy.
    plat::scene::Fog getFogMethodClone() const { return fog; }
    void addChild(const std::shared_ptr<plat::scene::Node>& node);

private:
    std::shared_ptr<plat::scene::Scene> scene_;
};
