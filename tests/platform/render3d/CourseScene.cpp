/*
 * Builds a drawable stretch of a course out of two zip archives. load() turns the course's OBJ
 * entries into meshes and adds props, pickups, light, fog and camera, plus a sea for the tropical
 * case. Materials carry only texture names; picture() resolves these from gfx_ and caches the
 * results in pictures, and connect() gives the renderer the same lookups. So load() has to run
 * before anything asks for a picture, and the object must outlive the renderer's use of it.
 */
#include "CourseScene.h"

#include <fstream>
#include <iterator>

#include <tiny_obj_loader.h>

#include "platform/image/ImageCodec.h"

using namespace plat;
using namespace plat::scene;

namespace {
// Nothing when the file cannot be opened; an empty file gives an empty vector instead.
std::optional<std::vector<uint8_t>> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::string text(const ZipEntry& e) { return std::string(e.bytes.begin(), e.bytes.end()); }
} // namespace

// Every face corner becomes a vertex of its own, without sharing, so positions, normals and uvs
// stay parallel and the indices simply count 0, 1, 2 and on. Null when the text does not parse.
GeometryPtr CourseScene::parseObj(const std::string& objText) {
    tinyobj::ObjReader reader;
    tinyobj::ObjReaderConfig config;
    config.triangulate = true;
    if (!reader.ParseFromString(objText, "", config)) return nullptr;
    const auto& a = reader.GetAttrib();
    auto g = std::make_shared<Geometry>();
    for (const auto& shape : reader.GetShapes()) {
        for (const auto& idx : shape.mesh.indices) {
            // The index counts vertices but the array is flat: vertex 2 is found at floats 6, 7
            // and 8.
            for (int k = 0; k < 3; ++k) g->positions.push_back(a.vertices[3 * idx.vertex_index + k]);
            // tinyobj marks a missing normal or uv with a negative index. Zeros fill the gap so
            // that the arrays keep matching lengths.
            for (int k = 0; k < 3; ++k) g->normals.push_back(idx.normal_index >= 0 ? a.normals[3 * idx.normal_index + k] : 0);
            for (int k = 0; k < 2; ++k) g->uvs.push_back(idx.texcoord_index >= 0 ? a.texcoords[2 * idx.texcoord_index + k] : 0);
            g->indices.push_back(static_cast<uint32_t>(g->indices.size()));
        }
    }
    return g;
}

ImagePtr CourseScene::picture(const std::string& name) {
    auto it = pictures.find(name);
    if (it != pictures.end()) return it->second;
    ImagePtr img;
    if (gfx_) {
        // Both endings are tried without stopping at the first, so where both exist the .jpg
        // decides.
        for (const char* ext : {".png", ".jpg"})
            if (const ZipEntry* e = gfx_->find("gfx/" + name + ext)) img = ImageCodec::decode(e->bytes, nullptr);
    }
    // A miss is stored as null too, which spares a second search. It also means that a name asked
    // for before gfx_ is loaded stays empty.
    pictures[name] = img;
    return img;
}

// Two pictures serve six faces: the third and fourth entries take the top, the other four the
// side.
std::array<ImagePtr, 6> CourseScene::cube(const std::string& name) {
    ImagePtr side = picture(name + "_side"), top = picture(name + "_top");
    return {side, side, top, top, side, side};
}

void CourseScene::connect(render3d::SceneRenderer& renderer) {
    // Both lookups hold this pointer, so the scene must not be moved or destroyed while the
    // renderer may still call them.
    renderer.setTextureSource([this](const std::string& n) { return picture(n); });
    renderer.setCubeSource([this](const std::string& n) { return cube(n); });
}

// Picks the texture for a group: the rename table first, then the desert or tropical container,
// then "checker2" when no picture is found. "sand" becomes "sand_texture"; a name not in the table
// is used as it is.
MaterialPtr CourseScene::groupMaterial(const std::string& group) {
    static const std::map<std::string, std::string> renamed = {
        {"lambert1", "checker2"}, {"palm", "palm_tree"}, {"sand", "sand_texture"}, {"bridge1", "bridge"}};
    std::string tex = group;
    if (auto it = renamed.find(group); it != renamed.end()) tex = it->second;
    if (group == "container" && !desert_) tex = "container";
    else if (group == "container") tex = "container_desert";
    if (!picture(tex)) tex = "checker2";
    auto m = std::make_shared<Material>();
    m->textureName = tex;
    m->repeat = true;
    m->ambient = 0.6;
    m->specular = 0.2;
    m->ambientColor = 0x666666;
    m->fog = true;
    // Textures named "transparent..." get an alpha threshold and receive no shadows; the others do
    // the reverse.
    if (tex.starts_with("transparent")) m->alphaThreshold = 0.5;
    else m->receivesShadows = true;
    if (tex == "d_props1") {
        m->ambient = 0.5;
        m->specular = 0.1;
    }
    return m;
}

// On failure the scene is left unfilled and error, if given, tells why. Meshes and counts are
// added to what is there, so use a new object for each course.
bool CourseScene::load(const std::string& dir, const std::string& courseId, std::string* error) {
    auto gfxBytes = readFile(dir + "/gfx.zip");
    std::string lower = courseId;
    // Only the file name is lowered: "D05" reads d05.zip. The cast to unsigned char is needed
    // because tolower() is undefined for negative values.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto courseBytes = readFile(dir + "/" + lower + ".zip");
    if (!gfxBytes || !courseBytes) {
        if (error) *error = "no gfx.zip or " + lower + ".zip in " + dir;
        return false;
    }
    // desert_ and gfx_ must both be set before the loop below, as groupMaterial() depends on them.
    desert_ = courseId == "D05";
    gfx_ = ZipArchive::read(*gfxBytes, error);
    auto course = ZipArchive::read(*courseBytes, error);
    if (!gfx_ || !course) return false;

    for (const ZipEntry& e : course->entries()) {
        const auto at = e.name.find("_gfx_");
        if (at == std::string::npos || !e.name.ends_with(".obj")) continue;
        // Takes what lies between "_gfx_" (5 characters) and ".obj" (4). For "x_gfx_road.obj" at
        // is 1 and the size 14, so 4 characters from position 6 give "road".
        const std::string group = e.name.substr(at + 5, e.name.size() - at - 5 - 4);
        auto g = parseObj(text(e));
        if (!g) continue;
        triangles_ += g->triangleCount();
        ++meshes_;
        scene.addChild(std::make_shared<Mesh>(g, groupMaterial(group)));
    }

    struct Prop {
        const char* model;
        const char* texture;
        double x, y;
    };
    std::vector<Prop> props;
    if (desert_)
        props = {{"Barrel", "barrel", 12481.5, -11.3},      {"Barrel", "barrel", 12498.5, -11.3},
                 {"Barrel", "barrel", 12490, 16.1},         {"ObstacleTire", "d_props1", 12670, -17.8},
                 {"ObstacleTire", "d_props1", 12670, -3.5}, {"ObstacleCar", "obstacle_car_red", 12360, -32.75}};
    else
        props = {{"ObstacleBoat", "b_props1", 1400, 60.67}, {"ObstacleBoat", "b_props1", 1600, 47.25}};
    std::map<std::string, GeometryPtr> models;
    for (const Prop& p : props) {
        // A reference into the map, so the parse below fills the entry and later props share the
        // geometry: the three barrels are parsed once. Each prop still gets its own material.
        GeometryPtr& g = models[p.model];
        if (!g) {
            const ZipEntry* e = gfx_->find(std::string("models/") + p.model + ".bin");
            // The .bin entries hold OBJ text. A model that is absent or does not parse is left out
            // without failing the load.
            if (!e || !(g = parseObj(text(*e)))) continue;
        }
        auto m = std::make_shared<Material>();
        m->textureName = p.texture;
        m->ambient = 0.6;
        m->specular = 0.2;
        m->ambientColor = 0x444444;
        auto mesh = std::make_shared<Mesh>(g, m);
        mesh->position = {p.x, p.y, 0};
        triangles_ += g->triangleCount();
        ++meshes_;
        scene.addChild(mesh);
    }
    auto pickupMat = std::make_shared<Material>();
    pickupMat->textureName = "pickup";
    pickupMat->lit = false;
    pickupMat->alphaBlending = true;
    const double focus = desert_ ? 12540 : 1500, height = desert_ ? 10 : 60;
    // In the desert this puts pickups at x 12580 and 12740, y 60; on the tropical course at 1540
    // and 1700, y 110.
    for (double dx : {40.0, 200.0}) {
        auto b = std::make_shared<Billboard>(pickupMat, 35, 35);
        b->position = {focus + dx, height + 50, 0};
        scene.addChild(b);
    }

    scene.lights.push_back({{-0.5, -1, 0.5}, 0xFFFDC5, 1, true});
    scene.skyBox = desert_ ? "desert_sky" : "tropic_sky";
    camera.nearPlane = 50;
    camera.farPlane = 1500;
    // Depends on farPlane being set above: 1500 * 0.7 gives 1050.
    scene.fog = {true, 25, camera.farPlane * 0.7, desert_ ? 0xcd8a48u : 0x3770a9u};
    camera.position = {focus - 70, height + 30, -250};
    camera.lookAt = {focus, height, 0};

    if (!desert_) {
        // The sea: a wide plane facing up in front of and behind the course.
        auto mat = std::make_shared<Material>();
        mat->textureName = "water_texture";
        mat->repeat = true;
        mat->environmentMap = "tropic_water_sky";
        mat->environmentStrength = 0.8;
        mat->fog = true;
        mat->specular = 0.9;
        mat->gloss = 90;
        mat->water = WaterMethod{};
        mat->water->normalMap = "water_normals_new";
        auto geom = Geometry::plane(15500, 2000);
        // The uvs are stored in pairs, u then v. Each factor is a side of the plane divided by 200
        // (15500 / 77.5 and 2000 / 10).
        for (size_t i = 0; i + 1 < geom->uvs.size(); i += 2) {
            geom->uvs[i] *= 77.5f;
            geom->uvs[i + 1] *= 10.0f;
        }
        auto water = std::make_shared<Mesh>(geom, mat);
        water->rotation.x = 90;
        water->position = {7500, 0, 700};
        scene.addChild(water);
        water_ = mat;
    }
    return true;
}
