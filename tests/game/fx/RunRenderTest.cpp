/*
 * Replays a stored run for one course of each environment and draws two of its frames through the
 * run's own camera, saving them as PNGs. GfxZip indexes the asset zip once and serves pictures and
 * models to the renderer and to the global game hooks. For each environment the test resets the
 * global state, installs the hooks, loads the config, then steps a HeadlessRun frame by frame. At
 * the chosen frames drawRun() hands the run's camera and scene to the fixture, after which
 * positions can be projected to pixels and checked.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include <pugixml.hpp>

#include "BrovikEventDispatcher.h"
#include "Config.h"
#include "FxRenderFixture.h"
#include "TestFiles.h"
#include "dataDef/LevelData.h"
#include "game/DynamicGameMeshLibrary.h"
#include "game/Game.h"
#include "game/HeadlessRun.h"
#include "game/MaterialLibrary.h"
#include "game/fx/ChaseCamera.h"
#include "game/fx/FXManager.h"
#include "game/fx/Particle.h"
#include "game/level/Level.h"
#include "game/level/vehicle/Vehicle.h"
#include "platform/image/ImageCodec.h"
#include "platform/zip/ZipArchive.h"
#include "util/communication/AssetsZipDispenser.h"
#include "util/misc/Debug.h"
#include "util/misc/Updater.h"
#include "RequireAssets.h"

using namespace plat;
namespace fs = std::filesystem;

namespace {

// The shared asset zip read straight from the built assets: pictures and models by base name.
class GfxZip {
public:
    // Indexes the entries by base name, so of two files of one kind with the same base name in
    // different folders the later one wins. The maps hold pointers into the entries of zip_, which
    // must therefore stay in place as long as they are used. An unreadable file or archive gives
    // false.
    bool open(const fs::path& file) {
        auto bytes = TestFiles::readIfAny(file);
        if (!bytes) return false;
        std::string err;
        zip_ = ZipArchive::read(bytes->data(), bytes->size(), &err);
        if (!zip_) return false;
        for (const ZipEntry& e : zip_->entries()) {
            if (e.directory) continue;
            const auto kind = AssetsZipDispenser::kindOf(e.name);
            if (kind == AssetsZipDispenser::Kind::Picture) pictureEntries_[AssetsZipDispenser::baseName(e.name)] = &e;
            if (kind == AssetsZipDispenser::Kind::Model) models_[AssetsZipDispenser::baseName(e.name)] = &e;
        }
        return true;
    }
    bool has(const std::string& name) const { return pictureEntries_.count(name) || models_.count(name); }
    // Decodes on first use and keeps the result. A missing or undecodable picture is remembered as
    // null too, so it is not looked up or decoded again.
    ImagePtr picture(const std::string& name) {
        if (auto it = decoded_.find(name); it != decoded_.end()) return it->second;
        auto it = pictureEntries_.find(name);
        ImagePtr img = it == pictureEntries_.end() ? nullptr : ImageCodec::decode(it->second->bytes, nullptr);
        decoded_[name] = img;
        return img;
    }
    std::optional<std::string> model(const std::string& name) const {
        auto it = models_.find(name);
        if (it == models_.end()) return std::nullopt;
        return std::string(it->second->bytes.begin(), it->second->bytes.end());
    }

private:
    std::optional<ZipArchive> zip_;
    std::map<std::string, const ZipEntry*> pictureEntries_, models_;
    std::map<std::string, ImagePtr> decoded_;
};

// Puts the process-wide state back. The two hooks are cleared because the test sets them to
// lambdas that refer to its local GfxZip, which is gone by the time TearDown() runs.
void resetWorld() {
    Updater::resetForTests();
    BrovikEventDispatcher::resetForTests();
    Config::resetForTests();
    LevelData::resetForTests();
    MaterialLibrary::hasTexture = nullptr;
    DynamicGameMeshLibrary::modelSource = nullptr;
}

} // namespace

// Real courses driven by their stored runs, drawn through the run's own camera: a picture at
// the start and one in mid-course for a course of each environment
// (fx_run_<course>_<moment>.png in the test's folder), for looking at the camera and effects.
class RunRenderTest : public FxRenderFixture {
protected:
    void SetUp() override {
        FxRenderFixture::SetUp();
        resetWorld();
        Debug::enabled = false;
    }
    void TearDown() override {
        resetWorld();
        Debug::enabled = true;
        FxRenderFixture::TearDown();
    }
    // Copies the run's view into the fixture's camera and scene and draws it. Later calls to
    // project() use this camera, so they must follow this call.
    void drawRun(HeadlessRun& run) {
        const scene::Camera& c = *run.game().getCamera()->camera();
        camera.position = c.position;
        camera.lookAt = c.lookAt;
        camera.nearPlane = c.nearPlane;
        camera.farPlane = c.farPlane;
        const scene::Scene& s = *run.game().scene();
        scene.fog = s.fog;
        scene.lights = s.lights;
        scene.skyBox = s.skyBox;
        scene.root = s.root; // shared: the run's own nodes
        draw(0xFF00FF);
    }
};

TEST_F(RunRenderTest, StoredRunsShowTheCarFramedWithItsEffects) {
    const char* assets = std::getenv("TORVEX_ASSET_DIR");
    const char* source = std::getenv("TORVEX_SOURCE_DIR");
    GfxZip gfx;
    pugi::xml_document config;
    // The order of the tests matters: a path must not be built from a null pointer, so both
    // variables are checked before either file is opened.
    if (!assets || !source || !gfx.open(fs::path(assets) / "gfx.zip") ||
        !config.load_file((fs::path(assets) / "level_config.xml").c_str()))
        TORVEX_REQUIRE_ASSETS("no gfx.zip or level_config.xml in " << (assets ? assets : "(TORVEX_ASSET_DIR unset)"));
    renderer->setTextureSource([&](const std::string& n) { return gfx.picture(n); });
    renderer->setCubeSource([&](const std::string& n) {
        // Two pictures fill six faces: the top picture serves faces 2 and 3, the side picture the
        // other four.
        ImagePtr side = gfx.picture(n + "_side"), top = gfx.picture(n + "_top");
        return std::array<ImagePtr, 6>{side, side, top, top, side, side};
    });

    for (const char* environment : {"desert", "arctic", "tropical", "city"}) {
        SCOPED_TRACE(environment);
        // Must come before the hooks are set, since it clears them.
        resetWorld();
        MaterialLibrary::hasTexture = [&](const std::string& n) { return gfx.has(n); };
        DynamicGameMeshLibrary::modelSource = [&](const std::string& n) { return gfx.model(n); };
        Config::init(config);
        LevelData::init(config);
        std::shared_ptr<LevelData> course;
        // Takes the first course of this environment; the loop stops once one is found.
        for (int i = 0; i < LevelData::getNumLevels() && !course; ++i)
            if (LevelData::getLevel(i)->environment == environment) course = LevelData::getLevel(i);
        ASSERT_NE(course, nullptr);
        const auto inputs = TestFiles::readIfAny(fs::path(source) / "tools" / "runs" / (course->id + ".inputs"));
        ASSERT_TRUE(inputs) << course->id;
        LevelData::selectedLevel = course;
        HeadlessRun::Settings settings;
        settings.mounts.push_back({"assets/", assets});
        std::string err;
        ASSERT_TRUE(settings.inputs.parse(*inputs, &err)) << err;
        HeadlessRun run(settings);

        int started = -1, frames = 0;
        const int mid = 300;
        // The cap ends a run that never gets going.
        while (run.frame() && frames < 3000) {
            ++frames;
            if (started < 0 && run.game().hasStarted()) started = frames;
            if (started < 0) continue;
            // Counted from the start signal, not from the first frame: a run that starts at frame
            // 200 is drawn at frames 205 and 500.
            const int since = frames - started;
            if (since == 5 || since == mid) {
                drawRun(run);
                save("fx_run_" + course->id + (since == 5 ? "_start" : "_mid") + ".png");
                // The car is in view, ahead of the middle by the look-ahead.
                const auto& car = run.game().getLevel()->getVehicle()->mesh->position;
                const glm::vec2 s = project({float(car.x), float(car.y), float(car.z)});
                EXPECT_GT(s.x, 0);
                EXPECT_LT(s.x, W);
                EXPECT_GT(s.y, 0);
                EXPECT_LT(s.y, H);
                // The parked dust pool stays out of the picture.
                for (const auto& p : run.game().getFxManager()->particles()) {
                    const glm::vec2 q = project({float(p->position.x), float(p->position.y), float(p->position.z)});
                    // Being more than 20 pixels outside on one side is enough.
                    EXPECT_TRUE(q.x < -20 || q.x > W + 20 || q.y < -20 || q.y > H + 20) << q.x << "," << q.y;
                }
                if (since == mid) break;
            }
        }
        // Still -1 if the run broke off or hit the cap before its start signal.
        ASSERT_GT(started, 0) << run.brokenReason();
        // The conversion makes this compare text; two char pointers would compare addresses.
        const size_t flakes = std::string(environment) == "arctic" ? 32 : 0;
        EXPECT_EQ(run.game().getFxManager()->effects().size(), flakes);
    }
}
