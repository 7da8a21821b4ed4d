/*
 * Makes a vehicle's body and wheel meshes and the two materials they are drawn with. The
 * constructor needs its order: materials first, then their paint, then the meshes, which are given
 * those materials. Painting later changes the materials in place and leaves the geometry alone.
 * The shine picture is computed from noise when a look first asks for it, and is kept until
 * dispose().
 */
#include "game/level/vehicle/VehicleMeshBuilder.h"

#include <algorithm>
#include <cmath>

#include "Persistent.h"
#include "dataDef/OBJLoader.h"
#include "game/level/objects/PrimitiveGeometry.h"
#include "util/communication/AssetsZipDispenser.h"
#include "util/misc/Debug.h"

using plat::scene::Material;
using plat::scene::Mesh;

namespace {
plat::scene::MaterialPtr texturedMaterial(const std::string& name, double ambient, double specular) {
    auto m = std::make_shared<Material>();
    m->name = name;
    m->ambient = ambient;
    m->specular = specular;
    return m;
}

// Paints a material with a picture at full opacity, or as the dark, half-transparent stand-in
// of a paint that is still locked.
void paint(Material& m, const std::string& texture, bool locked) {
    m.textureName = locked ? "" : texture;
    m.color = locked ? 0x000000 : 0xFFFFFF;
    m.alpha = locked ? 0.5 : 1;
    m.alphaBlending = locked;
}
} // namespace

VehicleMeshBuilder::VehicleMeshBuilder(const VehicleGraphicsSettings& graphics, const VehicleSettings& settings)
    : _settings(settings), _graphics(graphics.clone()) {
    _chassiMaterial = texturedMaterial("vehicle_chassi", CHASSI_AMBIENT, CHASSI_SPECULAR);
    _wheelMaterial = texturedMaterial("car_wheel", WHEEL_AMBIENT, WHEEL_SPECULAR);
    setMaterials(_graphics);
    build();
}

VehicleMeshBuilder::~VehicleMeshBuilder() = default;

// A set modelSource replaces the asset store entirely: when it returns nothing, the store is not
// tried. A model that can't be found and one that can't be parsed both end as null, which build()
// answers with a primitive shape.
plat::scene::GeometryPtr VehicleMeshBuilder::loadGeometry(const std::string& model, const std::string& cacheId) {
    std::optional<std::string> text;
    if (modelSource) {
        text = modelSource(model);
    } else if (auto bytes = AssetsZipDispenser::getModel(model)) {
        text = std::string(bytes->begin(), bytes->end());
    }
    if (!text) {
        Debug::print("VehicleMeshBuilder - no model \"" + model + "\", using a plain shape", "FF3333");
        return nullptr;
    }
    std::string error;
    auto geometry = OBJLoader::parseNow(cacheId, *text, &error);
    if (!geometry) Debug::print("VehicleMeshBuilder - " + error + ", using a plain shape", "FF3333");
    return geometry;
}

void VehicleMeshBuilder::build() {
    const double s = _settings.sizeScale;
    auto wheelGeometry = loadGeometry("MonsterTire", "car_wheel");
    // Stand-in in the model's own size (radius 12, 14 wide, axis along z).
    if (!wheelGeometry) wheelGeometry = PrimitiveGeometry::cylinder(12, 14, 16, true, true);
    _wheelTemplate = std::make_shared<Mesh>(wheelGeometry, _wheelMaterial);
    _wheelTemplate->name = "car_wheel";
    // In the shadow map a plain cylinder of the tyre's size casts the same shadow as its
    // treads, for a fraction of the corners.
    _wheelTemplate->shadowGeometry = PrimitiveGeometry::cylinder(12, 14, 16, true, true);

    const bool beetle = _graphics.geomID() == VehicleGraphicsSettings::GEOM_BEETLE;
    // Any geomID other than GEOM_BEETLE gets "MonsterChassi". The id handed to the parser contains
    // geomID, so different bodies go under different ids.
    auto chassiGeometry = loadGeometry(beetle ? "MonsterBeetleChassi" : "MonsterChassi", "car_chassi_" + _graphics.geomID());
    if (!chassiGeometry) chassiGeometry = plat::scene::Geometry::box(56, 24, 48);
    _chassi = std::make_shared<Mesh>(chassiGeometry, _chassiMaterial);
    _chassi->name = "vehicle_chassi";

    // Front pair first; the right-hand tyres are turned round so every tyre faces outwards.
    const double w = _settings.wheelWidth, h = _settings.wheelHeight, l = _settings.wheelLength;
    const double places[4][3] = {{-w, h, l}, {w, h, l}, {-w, h, -l}, {w, h, -l}};
    for (int i = 0; i < 4; ++i) {
        auto wheel = _wheelTemplate->clone();
        wheel->setScale(s);
        // Rows hold width, height, length, but length runs along x and width along z, so the outer
        // two entries swap: the front left tyre lands at x = l * s, z = -w * s.
        wheel->position = {places[i][2] * s, places[i][1] * s, places[i][0] * s};
        if (i == 1 || i == 3) wheel->rotation.y = 180;
        _wheels[i] = wheel;
    }
    _chassi->setScale(s);
    complete.emit();
}

void VehicleMeshBuilder::setMaterials(const VehicleGraphicsSettings& graphics) {
    _graphics = graphics.clone();
    if (!_chassiMaterial || !_wheelMaterial) return; // disposed
    // Only "secret_paint" can be locked. isOpen() is asked first, so while the saved data is not
    // open the paint counts as locked and hasUnlocked() is not called.
    const bool locked = _graphics.paintID == "secret_paint" && !(Persistent::isOpen() && Persistent::hasUnlocked("secret_paint"));
    paint(*_chassiMaterial, _graphics.getTextureChassi(), locked);
    paint(*_wheelMaterial, _graphics.getTextureTire(), locked);
    if (graphics.useEnvMap) {
        // Made once, since the fixed seed gives the same picture each time. A look without the
        // shine clears the material's map but keeps _shine for later.
        if (!_shine) _shine = makeShinePicture(SHINE_SIZE, 32, 3, 123456);
        _chassiMaterial->environmentMap = SHINE_CUBE;
        _chassiMaterial->environmentStrength = SHINE_STRENGTH;
    } else {
        _chassiMaterial->environmentMap.clear();
        _chassiMaterial->environmentStrength = 0;
    }
}

std::array<plat::ImagePtr, 6> VehicleMeshBuilder::getShineFaces() const {
    std::array<plat::ImagePtr, 6> faces;
    faces.fill(_shine);
    return faces;
}

void VehicleMeshBuilder::dispose() {
    // A mesh held elsewhere may keep a material alive, so its texture name is cleared before this
    // reference goes. With the pointers null, a later setMaterials() stores the look and returns.
    for (auto* m : {&_chassiMaterial, &_wheelMaterial}) {
        if (*m) (*m)->textureName.clear();
        m->reset();
    }
    _chassi.reset();
    for (auto& w : _wheels) w.reset();
    _wheelTemplate.reset();
    _shine.reset();
}

plat::ImagePtr VehicleMeshBuilder::makeShinePicture(int size, int basePixels, int octaves, uint32_t seed) {
    // Gradient noise on a lattice that wraps round, so the picture tiles; each octave doubles
    // the lattice and halves the weight.
    auto hash = [seed](int x, int y, int o) {
        uint32_t h = seed ^ (static_cast<uint32_t>(x) * 0x8da6b343u) ^ (static_cast<uint32_t>(y) * 0xd8163841u) ^
                     (static_cast<uint32_t>(o) * 0xcb1ab31fu);
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        h ^= h >> 15;
        return h;
    };
    auto gradient = [&](int x, int y, int o, double dx, double dy) {
        // The low 16 bits become an angle from 0 up to a full turn: 0x4000 is a quarter turn, so
        // the gradient is about (0, 1) and the result about dy.
        const double a = (hash(x, y, o) & 0xFFFF) / 65536.0 * 6.283185307179586;
        return std::cos(a) * dx + std::sin(a) * dy;
    };
    // Rises from 0 to 1 with no slope at either end, which avoids creases where cells meet;
    // fade(0.5) is 0.5.
    auto fade = [](double t) { return t * t * t * (t * (t * 6 - 15) + 10); };
    auto image = std::make_shared<plat::Image>(size, size);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            double sum = 0, weight = 1, total = 0;
            // Size 128 with basePixels 32 starts at 4 cells, then 8 and 16 in the next octaves.
            // The max calls prevent a division by zero and a lattice without cells.
            int cells = std::max(1, size / std::max(1, basePixels));
            for (int o = 0; o < octaves; ++o, cells *= 2, weight *= 0.5) {
                const double fx = static_cast<double>(px) * cells / size, fy = static_cast<double>(py) * cells / size;
                const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
                const double dx = fx - x0, dy = fy - y0;
                // With 4 cells and size 128, px 100 gives fx 3.125, so x0 is 3 and dx 0.125; the
                // corner to its right is (3 + 1) % 4 = 0, the gradient column 0 uses.
                auto g = [&](int ix, int iy) { return gradient((x0 + ix) % cells, (y0 + iy) % cells, o, dx - ix, dy - iy); };
                const double u = fade(dx), v = fade(dy);
                const double top = g(0, 0) + u * (g(1, 0) - g(0, 0));
                const double bottom = g(0, 1) + u * (g(1, 1) - g(0, 1));
                sum += weight * (top + v * (bottom - top));
                total += weight;
            }
            // Dividing by the summed weights (1.75 for three octaves) keeps the range alike for
            // any octave count, which must be at least 1. A sum of 0 gives 0.5, stored as grey
            // 128.
            const double grey = std::clamp(0.5 + sum / total, 0.0, 1.0);
            const uint32_t c = static_cast<uint32_t>(grey * 255 + 0.5);
            image->setArgb(px, py, 0xFF000000u | (c << 16) | (c << 8) | c);
        }
    }
    return image;
}
