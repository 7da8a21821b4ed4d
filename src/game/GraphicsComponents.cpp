/*
 * Adds nodes to the run's scene, ignoring null nodes or scenes.
 */
#include "game/GraphicsComponents.h"

void GraphicsComponents::addChild(const std::shared_ptr<plat::scene::Node>& node) {
    if (scene_ && node) scene_->addChild(node);
}
