#pragma once
#include <memory>
#include <string>

#include "dataDef/VehicleGraphicsSettings.h"
#include "game/level/vehicle/VehicleMeshBuilder.h"
#include "platform/core/Signal.h"
#include "platform/display/DisplayObject.h"
#include "platform/gfx/Texture.h"
#include "platform/image/Image.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Mesh.h"
#include "platform/scene/Scene.h"
#include "util/misc/IUpdateable3.h"

namespace plat::render3d {
class SceneRenderer;
}

// The vehicle select's turntable: a 3D view of its own behind the classic display list, with
// the "car_stage" picture behind it, a disc and the shown vehicle turning one degree a frame
// under a point light.
//
// Built with the saved look; "complete" follows one updater pass after each body's meshes
// are built and on the turntable. On stage it takes the stage's 3D slot and turns with the
// frame updater; taken off stage it lets go of the updater, its meshes, textures and view for
// good.
class Box3dCar : public plat::DisplayObject, public IUpdateable3 {
public:
    static constexpr double CONTAINER_SCALE = 8;
    static constexpr double DEGREES_PER_FRAME = 1;

    Box3dCar();
    ~Box3dCar() override;

    plat::Signal<> complete;

    // Index of the shown body in the catalogue and of the shown paint in its body's list; -1
    // when not listed.
    int geomIndex() const;
    int paintIndex() const;
    const std::string& paintID() const { return _setting.paintID; }
    int geomLength() const;
    int paintLength() const;
    const plat::scene::MeshPtr& vehicleContainer() const { return _vehicleContainer; }

    // Shows the look at these indices (rebuilding for another body, repainting otherwise) and
    // stores it as the saved look. Indices outside the lists show the first body or paint.
    void SetCar(int geomIndex, int paintIndex);

    // Turns the vehicle; the stage draws the view every frame.
    void update(double dt, int tick) override;

    const VehicleGraphicsSettings& shownLook() const { return _setting; }
    VehicleMeshBuilder* builder() const { return _vehicleMeshBuilder.get(); }
    const std::shared_ptr<plat::scene::Scene>& scene() const { return _scene; }
    const std::shared_ptr<plat::scene::Camera>& camera() const { return _camera; }
    bool disposed() const { return _disposed; }
    // The view's drawing, for the stage's 3D slot (and benchmarks): background, then scene.
    void renderView(plat::Renderer& r);

private:
    void setUp();
    void onStage(bool on);
    void dispose();

    VehicleGraphicsSettings _setting;
    std::unique_ptr<VehicleMeshBuilder> _vehicleMeshBuilder;
    std::shared_ptr<plat::scene::Scene> _scene;
    std::shared_ptr<plat::scene::Camera> _camera;
    plat::scene::MeshPtr _vehicleContainer;
    std::shared_ptr<plat::render3d::SceneRenderer> _renderer;
    plat::ImagePtr _background;
    plat::ImagePtr _backgroundFitted;
    plat::TexturePtr _backgroundTexture;
    bool _disposed = false;
    bool _attached = false;
};
