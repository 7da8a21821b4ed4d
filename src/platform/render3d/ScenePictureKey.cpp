#include "platform/render3d/ScenePictureKey.h"

#include <cmath>

#include "platform/render3d/GpuMeshCache.h"
#include "platform/scene/Billboard.h"
#include "platform/scene/Mesh.h"

namespace plat::render3d {

namespace {

void addVec(PictureKey& key, const scene::Vec3& v) {
    key.add(v.x);
    key.add(v.y);
    key.add(v.z);
}

// The camera eases towards its target and creeps on below any visible step for seconds, and a
// body at rest in the physics world still trembles in the last digits: places count in steps
// of 1/64 unit (a small share of a pixel at the camera's distances), turns in steps of 1/256
// degree.
void addSteps(PictureKey& key, const scene::Vec3& v, double perUnit) {
    for (double c : {v.x, v.y, v.z}) {
        const double step = std::floor(c * perUnit);
        // Out of the steps' range (or not a number): as it is.
        if (std::abs(step) < 9e18) key.add(static_cast<uint64_t>(static_cast<int64_t>(step)));
        else key.add(c);
    }
}

void addLight(PictureKey& key, const scene::DirectionalLight& l) {
    addVec(key, l.direction);
    key.add(l.color);
    key.add(l.ambient);
    key.add(l.castsShadows);
    key.add(l.shadowEpsilon);
}

void addGeometry(PictureKey& key, const scene::GeometryPtr& g) {
    key.add(static_cast<const void*>(g.get()));
    if (!g) return;
    const size_t sizes[] = {g->positions.size(), g->normals.size(), g->uvs.size(), g->indices.size()};
    key.addDigest(sizes, sizeof(sizes));
    if (g->vertexCount() > GpuMeshCache::kWatchedVertices) return;
    key.addDigest(g->positions.data(), g->positions.size() * sizeof(float));
    key.addDigest(g->normals.data(), g->normals.size() * sizeof(float));
    key.addDigest(g->uvs.data(), g->uvs.size() * sizeof(float));
    key.addDigest(g->indices.data(), g->indices.size() * sizeof(uint32_t));
}

// True when the material animates with the renderer's clock.
bool addMaterial(PictureKey& key, const scene::MaterialPtr& m) {
    key.add(static_cast<const void*>(m.get()));
    if (!m) return false;
    key.add(m->textureName);
    key.add(m->color);
    key.add(m->alpha);
    key.add(m->ambient);
    key.add(m->specular);
    key.add(m->ambientColor);
    key.add(m->repeat);
    key.add(m->lit);
    key.add(m->alphaBlending);
    key.add(m->alphaThreshold);
    key.add(m->bothSides);
    key.add(m->fog);
    key.add(m->receivesShadows);
    key.add(m->environmentMap);
    key.add(m->environmentStrength);
    key.add(m->gloss);
    key.add(m->water.has_value());
    if (!m->water) return false;
    const scene::WaterMethod& w = *m->water;
    key.add(w.normalMap);
    for (const auto& layer : w.offsets)
        for (double o : layer) key.add(o);
    key.add(w.reflectance);
    key.add(w.repeatSize);
    return w.normalMap.empty();
}

bool addNode(PictureKey& key, const scene::Node& n) {
    key.add(static_cast<const void*>(&n));
    key.add(n.visible);
    if (!n.visible) return false;
    addSteps(key, n.position, 64);
    addSteps(key, n.rotation, 256);
    addVec(key, n.scale);
    key.add(n.castsShadows);
    bool clocked = false;
    if (const auto* mesh = dynamic_cast<const scene::Mesh*>(&n)) {
        addGeometry(key, mesh->geometry);
        addGeometry(key, mesh->shadowGeometry);
        clocked = addMaterial(key, mesh->material);
    } else if (const auto* b = dynamic_cast<const scene::Billboard*>(&n)) {
        key.add(b->width);
        key.add(b->height);
        addGeometry(key, b->quad);
        clocked = addMaterial(key, b->material);
    }
    key.add(static_cast<uint64_t>(n.children().size()));
    for (const auto& c : n.children())
        if (c && addNode(key, *c)) clocked = true;
    return clocked;
}

} // namespace

void ScenePictureKey::add(PictureKey& key, const scene::Scene& scene, const scene::Camera& camera, double rendererTime) {
    // The camera, as a node (its place and turn) and as a lens.
    addSteps(key, camera.position, 64);
    addSteps(key, camera.rotation, 256);
    addSteps(key, camera.lookAt, 64);
    key.add(camera.nearPlane);
    key.add(camera.farPlane);
    key.add(camera.fieldOfView);
    for (const scene::Node* p = camera.parent(); p; p = p->parent()) {
        // A camera carried by other nodes moves with them.
        key.add(static_cast<const void*>(p));
        addVec(key, p->position);
        addVec(key, p->rotation);
        addVec(key, p->scale);
    }

    key.add(scene.fog.enabled);
    key.add(scene.fog.minDistance);
    key.add(scene.fog.maxDistance);
    key.add(scene.fog.color);
    key.add(static_cast<uint64_t>(scene.lights.size()));
    for (const auto& l : scene.lights) addLight(key, l);
    key.add(scene.shadowLight.has_value());
    if (scene.shadowLight) addLight(key, *scene.shadowLight);
    key.add(static_cast<uint64_t>(scene.pointLights.size()));
    for (const auto& l : scene.pointLights) {
        addVec(key, l.position);
        key.add(l.color);
        key.add(l.ambient);
    }
    key.add(scene.skyBox);

    if (scene.root && addNode(key, *scene.root)) key.add(rendererTime);
}

} // namespace plat::render3d
