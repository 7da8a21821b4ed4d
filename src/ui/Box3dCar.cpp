/*
 * Draws a slowly turning vehicle on a disc and stores its look in the saved settings. The
 * constructor builds scene, camera and disc, then setUp adds the vehicle; SetCar edits _setting
 * and runs setUp again, which rebuilds the meshes or repaints them. Being added to the stage hooks
 * renderView into the stage frame and update into the updater. Leaving the stage or destruction
 * ends in dispose, after which the object cannot be shown again.
 */
#include "ui/Box3dCar.h"

#include <algorithm>
#include <cmath>

#include "Persistent.h"
#include "game/level/objects/PrimitiveGeometry.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/TextureCache.h"
#include "platform/render3d/SceneRenderer.h"
#include "platform/stage/StageFrame.h"
#include "util/communication/AssetsZipDispenser.h"
#include "util/misc/Debug.h"
#include "util/misc/Updater.h"

namespace {
// The picture resampled to w x h (bilinear), so that it can be drawn pixel for pixel.
plat::ImagePtr resampled(const plat::Image& src, int w, int h) {
    if (src.empty() || w <= 0 || h <= 0) return nullptr;
    auto out = std::make_shared<plat::Image>(w, h);
    for (int y = 0; y < h; ++y) {
        // Maps pixel centres, not corners, so the picture does not shift: 2 source rows drawn to 4
        // sample at 0, 0.25, 0.75 and 1, the outer two clamped from -0.25 and 1.25.
        const double fy = std::clamp((y + 0.5) * src.height / h - 0.5, 0.0, src.height - 1.0);
        const int y0 = static_cast<int>(fy), y1 = std::min(y0 + 1, src.height - 1);
        const double ty = fy - y0;
        for (int x = 0; x < w; ++x) {
            const double fx = std::clamp((x + 0.5) * src.width / w - 0.5, 0.0, src.width - 1.0);
            const int x0 = static_cast<int>(fx), x1 = std::min(x0 + 1, src.width - 1);
            const double tx = fx - x0;
            uint8_t* q = &out->pixels[(static_cast<size_t>(y) * w + x) * 4];
            for (int c = 0; c < 4; ++c) {
                auto at = [&](int px, int py) { return src.pixels[(static_cast<size_t>(py) * src.width + px) * 4 + c]; };
                const double top = at(x0, y0) + tx * (at(x1, y0) - at(x0, y0));
                const double bottom = at(x0, y1) + tx * (at(x1, y1) - at(x0, y1));
                // Both weights lie in 0..1, so the blend stays within a byte; adding 0.5 makes the
                // cast round to nearest, 12.5 becoming 13.
                q[c] = static_cast<uint8_t>(top + ty * (bottom - top) + 0.5);
            }
        }
    }
    return out;
}

int indexOf(const std::vector<std::string>& list, const std::string& value) {
    auto it = std::find(list.begin(), list.end(), value);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}
} // namespace

Box3dCar::Box3dCar() {
    _setting = Persistent::isOpen() ? Persistent::getVehicleGraphicsSettings().clone() : VehicleGraphicsSettings();
    _scene = std::make_shared<plat::scene::Scene>();
    // One white point light above and in front; its strong ambient lights every face fully,
    // the highlights and the shine give the shape.
    _scene->pointLights.push_back({{0, 200, -50}, 0xFFFFFF, 10});
    _camera = std::make_shared<plat::scene::Camera>();
    _camera->position = {0, 300, -1100};
    _camera->lookAt = {0, 0, 0};
    _camera->fieldOfView = 45;
    _camera->farPlane = 4000;
    _background = AssetsZipDispenser::get3DTexture("car_stage");

    // Parent of everything that turns: rotating or scaling it carries disc and vehicle along, so
    // the disc's y of -32 ends up at -256 in the scene.
    _vehicleContainer = std::make_shared<plat::scene::Mesh>(plat::scene::Geometry::plane(1, 1));
    _vehicleContainer->name = "vehicle_container";
    _vehicleContainer->setScale(CONTAINER_SCALE);
    _scene->addChild(_vehicleContainer);

    // The disc: open below, its axis upright (the cylinder lies along z: turn it up).
    auto discMaterial = std::make_shared<plat::scene::Material>();
    discMaterial->name = "car_disc";
    discMaterial->color = 0x8389F5;
    discMaterial->specular = 0.3;
    discMaterial->ambient = 0.5;
    auto disc = std::make_shared<plat::scene::Mesh>(PrimitiveGeometry::cylinder(40, 2, 20, true, false), discMaterial);
    disc->name = "car_disc";
    disc->rotation.x = 90; // the front cap (-z) now faces up
    disc->position.y = -32;
    // Has to be the first child: setUp keeps index 0 and removes the rest when the body changes.
    _vehicleContainer->addChild(disc);

    addEventListener(plat::Event::ADDED_TO_STAGE, [this](plat::Event& e) {
        if (e.target() == this) onStage(true);
    });
    addEventListener(plat::Event::REMOVED_FROM_STAGE, [this](plat::Event& e) {
        if (e.target() == this) onStage(false);
    });
    setUp();
}

Box3dCar::~Box3dCar() {
    // The pending call from setUp captures this, so it must be cancelled before the object goes.
    Updater::getInstance().removeDelayedCalls(this);
    dispose();
}

int Box3dCar::geomIndex() const { return indexOf(VehicleGraphicsSettings::GEOMETRY_IDS(), _setting.geomID()); }
int Box3dCar::paintIndex() const { return indexOf(_setting.getAvailablePaints(), _setting.paintID); }
int Box3dCar::geomLength() const { return static_cast<int>(VehicleGraphicsSettings::GEOMETRY_IDS().size()); }
int Box3dCar::paintLength() const { return static_cast<int>(_setting.getAvailablePaints().size()); }

void Box3dCar::SetCar(int geom, int paint) {
    if (_disposed) return;
    const auto& bodies = VehicleGraphicsSettings::GEOMETRY_IDS();
    if (bodies.empty()) return;
    if (geom < 0 || geom >= static_cast<int>(bodies.size())) geom = 0;
    // The body goes in first because the list of paints depends on it. SetCar(-1, 99) therefore
    // gives body 0 with the first of its own paints; an empty paint list skips the paint step.
    _setting.setGeomID(bodies[geom]);
    const auto& paints = _setting.getAvailablePaints();
    if (!paints.empty()) _setting.paintID = paints[paint >= 0 && paint < static_cast<int>(paints.size()) ? paint : 0];
    setUp();
}

void Box3dCar::setUp() {
    // The builder's own settings tell which body is on the turntable, so comparing ids separates a
    // rebuild from a repaint; the first call has no builder and takes the build path.
    if (!_vehicleMeshBuilder || _vehicleMeshBuilder->getGraphicsSettings().geomID() != _setting.geomID()) {
        // Another body: everything but the disc goes, and a builder makes the new body.
        const auto children = _vehicleContainer->children();
        // children is a copy, so removing from the container does not disturb this loop.
        for (size_t i = 1; i < children.size(); ++i) _vehicleContainer->removeChild(children[i].get());
        if (_vehicleMeshBuilder) _vehicleMeshBuilder->dispose();
        _vehicleMeshBuilder = std::make_unique<VehicleMeshBuilder>(_setting, VehicleSettings());
        for (const auto& w : _vehicleMeshBuilder->getWheels()) _vehicleContainer->addChild(w);
        _vehicleContainer->addChild(_vehicleMeshBuilder->getChassi());
        // Listeners hear of it after the pass, as from a build that takes its time.
        Updater::getInstance().delayedCall([this] { complete.emit(); }, 1, this);
    } else {
        _vehicleMeshBuilder->setMaterials(_setting);
    }
    if (Persistent::isOpen()) Persistent::setVehicleGraphicsSettings(_setting.clone());
}

void Box3dCar::update(double, int) {
    // One step per call, whatever time has passed. A single subtraction is enough to stay below
    // 360 because the step is 1: 359 goes to 360 and back to 0.
    _vehicleContainer->rotation.y += DEGREES_PER_FRAME;
    if (_vehicleContainer->rotation.y >= 360) _vehicleContainer->rotation.y -= 360;
}

void Box3dCar::renderView(plat::Renderer& r) {
    if (_disposed) return;
    if (!_renderer) {
        _renderer = std::make_shared<plat::render3d::SceneRenderer>();
        std::string error;
        // A failed init is reported once and not retried, since _renderer is then set; the ready()
        // check below decides whether the scene is drawn.
        if (!_renderer->init(&error)) Debug::print("Box3dCar - no 3D view: " + error, "FF3333");
        _renderer->setShadows(false);
        _renderer->setTextureSource([](const std::string& name) { return AssetsZipDispenser::get3DTexture(name); });
        // Looks up the builder at call time, so after a body change the shine faces come from the
        // new one.
        _renderer->setCubeSource([this](const std::string& name) {
            if (name == VehicleMeshBuilder::SHINE_CUBE && _vehicleMeshBuilder) return _vehicleMeshBuilder->getShineFaces();
            return AssetsZipDispenser::getCubeTexture(name).faces;
        });
        _renderer->setFixedCubes([](const std::string& name) { return name != VehicleMeshBuilder::SHINE_CUBE; });
    }
    const int w = r.targetWidth(), h = r.targetHeight();
    // The backdrop is resampled to the screen once and drawn pixel for pixel from a texture
    // kept here (the texture cache holds textures only weakly).
    if (_background && (!_backgroundTexture || _backgroundTexture->width() != w || _backgroundTexture->height() != h)) {
        // A target without area gives a null picture and texture, and the backdrop is left out.
        _backgroundFitted = resampled(*_background, w, h);
        _backgroundTexture = _backgroundFitted ? plat::TextureCache::get(_backgroundFitted) : nullptr;
    }
    if (_backgroundTexture)
        r.drawQuad(*_backgroundTexture, false, plat::Matrix2D{}, plat::Rect{0, 0, static_cast<double>(w), static_cast<double>(h)},
                   plat::Rect{0, 0, 1, 1}, plat::ColorTransform{});
    r.flush();
    // The turntable stands where the stage shows on the window (the whole window at the launch
    // size), so that it keeps its place among the screen's buttons after a resize.
    plat::render3d::Viewport vp{0, 0, w, h, h};
    // stageToWindow gives window pixels, which fit only a target of the window's size; otherwise
    // the view fills the target. Stage corners at (160, 0) and (1120, 720) give a viewport 960
    // wide starting at x 160.
    if (auto* frame = plat::StageFrame::current(); frame && frame->windowWidth() == w && frame->windowHeight() == h) {
        double x0, y0, x1, y1;
        frame->stageToWindow(0, 0, &x0, &y0);
        frame->stageToWindow(frame->width(), frame->height(), &x1, &y1);
        vp = {static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)), static_cast<int>(std::lround(x1 - x0)),
              static_cast<int>(std::lround(y1 - y0)), h};
    }
    if (_renderer->ready() && vp.width > 0 && vp.height > 0) _renderer->render(*_scene, *_camera, vp);
    r.restoreTarget();
}

void Box3dCar::onStage(bool on) {
    if (on) {
        // dispose has dropped the scene and cannot be undone, so coming back to the stage does
        // nothing.
        if (_disposed) return;
        Updater::getInstance().addListener(this);
        if (auto* frame = plat::StageFrame::current()) {
            // The frame keeps this callback, so it holds a weak reference: it neither prolongs
            // this object's life nor draws once it is gone.
            std::weak_ptr<DisplayObject> weak = weak_from_this();
            frame->setView3D([weak](plat::Renderer& r) {
                if (auto self = weak.lock()) static_cast<Box3dCar&>(*self).renderView(r);
            });
            _attached = true;
        }
        return;
    }
    dispose();
}

void Box3dCar::dispose() {
    if (_disposed) return;
    // Set before anything is released, so the destructor's call after leaving the stage returns at
    // once.
    _disposed = true;
    Updater::getInstance().removeListener(this);
    if (_attached) {
        if (auto* frame = plat::StageFrame::current()) frame->setView3D(nullptr);
        _attached = false;
    }
    if (_vehicleMeshBuilder) _vehicleMeshBuilder->dispose();
    _vehicleMeshBuilder.reset();
    if (_renderer) _renderer->releaseGpu();
    _renderer.reset();
    // The container pointer itself is kept, so vehicleContainer() and update still have a mesh to
    // work on.
    if (_vehicleContainer) _vehicleContainer->removeFromParent();
    _scene.reset();
    _backgroundTexture.reset();
    _backgroundFitted.reset();
    _background.reset();
}
