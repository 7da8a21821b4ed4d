#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "dataDef/VehicleGraphicsSettings.h"
#include "game/level/vehicle/VehicleSettings.h"
#include "platform/core/Signal.h"
#include "platform/image/Image.h"
#include "platform/scene/Material.h"
#include "platform/scene/Mesh.h"

// Turns a vehicle look into meshes: the chassis of its body and four turned wheels, with a
// textured material for each of the two parts. The models come from the shared asset store
// ("MonsterTire", "MonsterChassi" or "MonsterBeetleChassi"); a missing or broken model is
// traced and stood in for by plain shapes, so a vehicle always has its five meshes.
//
// The meshes are built when the builder is made and "complete" is sent then; a caller that
// subscribes afterwards asks isComplete(). setMaterials repaints the same meshes for another
// look (a look of another body keeps the body's meshes: only a new builder builds those).
class VehicleMeshBuilder {
public:
    // The cube texture name of the shine on the "classic" body; texture sources resolve it with
    // getShineFaces() of the builder that uses it.
    static inline const std::string SHINE_CUBE = "vehicle_shine";
    static constexpr double CHASSI_AMBIENT = 0.25, CHASSI_SPECULAR = 0.7;
    static constexpr double WHEEL_AMBIENT = 0.4, WHEEL_SPECULAR = 0.4;
    static constexpr double SHINE_STRENGTH = 0.15;
    static constexpr int SHINE_SIZE = 128;

    // Where model text comes from; unset: the shared asset store.
    static inline std::function<std::optional<std::string>(const std::string&)> modelSource;

    VehicleMeshBuilder(const VehicleGraphicsSettings& graphics, const VehicleSettings& settings);
    ~VehicleMeshBuilder();
    VehicleMeshBuilder(const VehicleMeshBuilder&) = delete;
    VehicleMeshBuilder& operator=(const VehicleMeshBuilder&) = delete;

    plat::Signal<> complete;
    bool isComplete() const { return _chassi != nullptr; }

    // Null before the build.
    const plat::scene::MeshPtr& getChassi() const { return _chassi; }
    // Front left, front right, rear left, rear right; empty before the build.
    const std::array<plat::scene::MeshPtr, 4>& getWheels() const { return _wheels; }
    const plat::scene::MaterialPtr& getChassiMaterial() const { return _chassiMaterial; }
    const plat::scene::MaterialPtr& getWheelMaterial() const { return _wheelMaterial; }
    const VehicleGraphicsSettings& getGraphicsSettings() const { return _graphics; }

    // Paints both materials for this look; the meshes stay.
    void setMaterials(const VehicleGraphicsSettings& graphics);
    // The shine's picture on all six faces; nulls until a look with the shine was painted.
    std::array<plat::ImagePtr, 6> getShineFaces() const;

    // Lets go of the materials' textures, the materials and the meshes; the builder is not used
    // again afterwards.
    void dispose();

    // A grey fractal noise that tiles at its edges (the shine's picture).
    static plat::ImagePtr makeShinePicture(int size, int basePixels, int octaves, uint32_t seed);

private:
    void build();
    plat::scene::GeometryPtr loadGeometry(const std::string& model, const std::string& cacheId);

    VehicleSettings _settings;
    VehicleGraphicsSettings _graphics;
    plat::scene::MaterialPtr _chassiMaterial, _wheelMaterial;
    plat::scene::MeshPtr _wheelTemplate, _chassi;
    std::array<plat::scene::MeshPtr, 4> _wheels;
    plat::ImagePtr _shine;
};
