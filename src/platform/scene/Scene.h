#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/DirectionalLight.h"
#include "platform/scene/Fog.h"
#include "platform/scene/Node.h"
#include "platform/scene/PointLight.h"

namespace plat::scene {

// Everything a renderer needs for one 3D view: the node tree, the fog, the lights, the shadow
// light and the sky box by cube texture name. A scene without directional lights is lit by its
// first point light, if it has one.
class Scene {
public:
    Scene() : root(std::make_shared<Node>()) {}

    std::shared_ptr<Node> root;
    Fog fog;
    std::vector<DirectionalLight> lights;
    // A light that lights nothing and only casts shadows on the materials that receive them;
    // when unset, the first of lights casts them (if it does).
    std::optional<DirectionalLight> shadowLight;
    std::vector<PointLight> pointLights;
    std::string skyBox;

    bool addChild(const std::shared_ptr<Node>& n) { return root->addChild(n); }
};

} // namespace plat::scene
