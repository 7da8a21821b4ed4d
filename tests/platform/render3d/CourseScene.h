#pragma once
#include <map>
#include <optional>
#include <string>

#include "platform/render3d/SceneRenderer.h"
#include "platform/zip/ZipArchive.h"

// A stretch of a real course from the built assets (gfx.zip and a course zip): its material
// groups with their textures, a few obstacle models, pickups, sky box, light and fog as a run
// sets them up. For looking at and for timing the renderer.
class CourseScene {
public:
    // "D05" (desert) or "B04" (tropical, with the sea). False when the assets are not there (a
    // build without generated assets).
    bool load(const std::string& assetDir, const std::string& courseId, std::string* error);

    plat::scene::Scene scene;
    plat::scene::Camera camera;
    std::map<std::string, plat::ImagePtr> pictures;

    plat::ImagePtr picture(const std::string& name);
    std::array<plat::ImagePtr, 6> cube(const std::string& name);
    void connect(plat::render3d::SceneRenderer& renderer);
    size_t triangles() const { return triangles_; }
    size_t meshes() const { return meshes_; }

    // An OBJ text as one geometry (per-face normals and uvs as the file gives them).
    static plat::scene::GeometryPtr parseObj(const std::string& text);

private:
    plat::scene::MaterialPtr groupMaterial(const std::string& group);
    std::optional<plat::ZipArchive> gfx_;
    bool desert_ = true;
    plat::scene::MaterialPtr water_;
    size_t triangles_ = 0, meshes_ = 0;
};
