/*
 * Runs the complete application headless over a scratch asset folder and lets a test act on it by
 * taps and keys. SetUp prepares the folder names, boot fills the folder, creates the application
 * and steps it to the main menu, and TearDown takes it apart in dependency order. Time passes only
 * when frames or until step the application, so an emitted event may need further steps before its
 * effect shows. After a drawn frame a render listener copies the picture into lastFrame, which
 * pixel and litShare read.
 */
#include "RunPanelFixture.h"
#include "ProcessReset.h"
#include "TestFiles.h"
#include "TestZip.h"

#include "Persistent.h"
#include "util/data/PlayerProfile.h"

#include <GLES3/gl3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "AudioHub.h"
#include "BrovikEventDispatcher.h"
#include "Config.h"
#include "TorvexBrovik.h"
#include "UILayer.h"
#include "cn/Quenzel/Vrin.h"
#include "dataDef/LevelData.h"
#include "game/Game.h"
#include "platform/text/DeviceFonts.h"
#include "platform/zip/ZipArchive.h"
#include "ui/GameController.h"
#include "ui/LevelPage.h"
#include "ui/PanelLevels.h"
#include "ui/PanelMenu.h"
#include "VehicleSelectStandIn.h"
#include "util/communication/AssetsZipDispenser.h"
#include "util/communication/GameServices.h"
#include "util/data/Localization.h"
#include "util/gui/ScreenTime.h"
#include "util/misc/Debug.h"
#include "util/misc/Key.h"
#include "util/misc/Updater.h"

namespace fs = std::filesystem;

// Clears process-wide state before anything is created, so that nothing from an earlier run leaks
// in. Tests with several cases also call TearDown and SetUp by hand to get a fresh game per case.
void RunPanelTest::SetUp() {
    resetProcessState();
    tempDir = std::make_unique<TempDir>("runpanel");
    dir = tempDir->path();
    ASSERT_FALSE(dir.empty()) << "no scratch folder";
    assets = dir + "/assets";
    setenv("XDG_DATA_HOME", (dir + "/data").c_str(), 1);
}

// Works as well when boot never ran or gave up early, since the members are then null and
// resetting them does nothing.
void RunPanelTest::TearDown() {
    if (frame) frame->classic()->removeChildren();
    root.reset();
    reading = {};
    // The process-wide services hold timers of the application's scheduler: they go first.
    resetProcessState();
    // The services were built on the application and the stage frame is attached to it, so both go
    // before it.
    services.reset();
    frame.reset();
    app.reset();
    unsetenv("XDG_DATA_HOME");
    // The scratch folder goes last, after the objects that were given paths inside it.
    tempDir.reset();
}

bool RunPanelTest::boot(const std::set<std::string>& leaveOut, int w, int h) {
    const char* built = std::getenv("TORVEX_ASSET_DIR");
    if (!built || !fs::exists(fs::path(built) / "gfx.zip") || !fs::exists(fs::path(built) / "d05.zip")) return false;
    width = w;
    height = h;
    fs::create_directories(assets);
    for (const auto& e : fs::directory_iterator(built)) {
        const fs::path to = fs::path(assets) / e.path().filename();
        // The shared zip is rewritten without the unwanted entries, compared by the name that
        // baseName gives; with nothing to leave out it is linked like the other files.
        if (e.path().filename() == "gfx.zip" && !leaveOut.empty()) {
            const std::string bytes = TestFiles::read(e.path());
            std::string error;
            auto zip = plat::ZipArchive::read(bytes.data(), bytes.size(), &error);
            EXPECT_TRUE(zip) << error;
            if (!zip) return false;
            std::vector<TestZip::Item> kept;
            for (const plat::ZipEntry& z : zip->entries())
                if (!z.directory && !leaveOut.count(AssetsZipDispenser::baseName(z.name)))
                    kept.push_back({z.name, std::string(z.bytes.begin(), z.bytes.end())});
            EXPECT_TRUE(TestZip::write(kept, to.string()));
        } else {
            // Links avoid copying the built assets. They also mean that a file must be removed
            // before it is replaced, or the write would go through to the built folder.
            fs::create_symlink(fs::absolute(e.path()), to);
        }
    }

    plat::Options o;
    o.headless = true;
    o.width = w;
    o.height = h;
    o.assetsDir = assets;
    o.dataDir = dir + "/data";
    app = std::make_unique<plat::Application>(o);
    std::string error;
    EXPECT_TRUE(app->init(&error)) << error;
    plat::DeviceFonts::setAssetsDir(assets);
    frame = std::make_unique<plat::StageFrame>(w, h);
    EXPECT_TRUE(frame->attach(*app, &error)) << error;
    services = std::make_unique<GameServiceHost>(*app, assets);
    // After the stage frame has drawn: keep the picture for the test to look at.
    reading = app->render.scoped([this] {
        // Four bytes a pixel, 1,536,000 for 800 x 480. RGBA rows are multiples of four bytes, so
        // the default pack alignment adds no padding. The first row in the buffer is the bottom
        // one.
        lastFrame.assign(static_cast<size_t>(width) * height * 4, 0);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, lastFrame.data());
    });
    // The factories are registered before the root starts, so that they are in place when a state
    // asks for its panel.
    TorvexBrovik::setPanelFactory(TorvexBrovik::GAME, [] { return std::make_shared<GameController>(); });
    TorvexBrovik::setPanelFactory(TorvexBrovik::MENU_OPTION_CAR_SELECT, [] { return std::make_shared<VehicleSelectStandIn>(); });
    root = std::make_shared<TorvexBrovik>();
    frame->classic()->addChild(root);
    root->start(*app, *frame);
    const bool up = until([] { return TorvexBrovik::state() == TorvexBrovik::MENU_OPTION_MAIN; }, 600);
    // A returning player: the first-play intro (the HUD's own tests cover it) would hold the
    // countdown until six taps.
    if (up && Persistent::isOpen()) Persistent::getPlayerProfile().setValue("firstplay", "f");
    return up;
}

void RunPanelTest::replaceCourseZip(const std::string& id, const std::string& bytes) {
    std::string lower = id;
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const fs::path p = fs::path(assets) / (lower + ".zip");
    // Removes the link first; opening it for writing would overwrite the built asset it points to.
    fs::remove(p);
    std::ofstream(p, std::ios::binary) << bytes;
}

// Needs boot to have run, which sets up the asset folder. An unknown id fails the test but returns
// only from this helper.
void RunPanelTest::writeTinyCourse(const std::string& id, double goalX, bool withGroups) {
    auto data = LevelData::getLevelByID(id);
    ASSERT_TRUE(data);
    std::string lower = id;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto obj = [](const std::string& name, double x, double y) {
        return "<obj><name>" + name + "</name><pos>" + std::to_string(x) + "," + std::to_string(y) +
               ",0</pos><rot>0,0,0</rot><size>10,10,10</size></obj>\n";
    };
    std::string statics;
    // Blocks of 1000 from behind the start to beyond the goal: for goalX = 500 they start at
    // -1000, 0, 1000, 2000 and 3000, and the last ends at 4000. Their tops lie at height 0.
    for (double x = -1000; x < goalX + 3000; x += 1000)
        statics += "v " + std::to_string(x) + " -200 0\nv " + std::to_string(x + 1000) + " -200 0\nv " +
                   std::to_string(x + 1000) + " 0 0\nv " + std::to_string(x) + " 0 0\nf 1 2 3 4\n";
    std::vector<TestZip::Item> entries = {
        {lower + "/level_" + id + "_statics.obj", statics},
        {lower + "/level_" + id + "_objs.xml",
         "<objects>\n" + obj("checkp_1", 0, 40) + obj("goal_1", goalX, 0) + "</objects>\n"}};
    for (const std::string& path : data->materialGroups)
        if (withGroups)
            entries.push_back({lower + "/level_" + id + "_gfx_" + LevelData::getIDFromPath(path) + ".obj",
                               "v 0 0 0\nv 10 0 0\nv 0 10 0\nf 1 2 3\n"});
    const fs::path p = fs::path(assets) / (lower + ".zip");
    // As in replaceCourseZip, the link has to go before the new zip is written.
    fs::remove(p);
    ASSERT_TRUE(TestZip::write(entries, p.string()));
}

void RunPanelTest::frames(int n) {
    for (int i = 0; i < n; ++i) app->step();
}

// Checks before each step and once more after the last, so a condition that already holds costs no
// frame, and maxFrames = 0 still checks once. Side effects in the condition therefore run once per
// frame.
bool RunPanelTest::until(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        app->step();
    }
    return done();
}

// Press and release are emitted in one call with no step between them.
void RunPanelTest::tap(double x, double y) {
    app->pointerEvent.emit(plat::PointerEvent{plat::PointerEvent::Phase::Down, float(x), float(y), 1, true});
    app->pointerEvent.emit(plat::PointerEvent{plat::PointerEvent::Phase::Up, float(x), float(y), 1, true});
}

void RunPanelTest::key(int code, bool down) { app->keyEvent.emit(plat::KeyEvent{code, down}); }

// For a target 200 high, fy = 0.06 taps 12 below its top edge.
void RunPanelTest::tapOn(const plat::DisplayObject& target, double fy) {
    const plat::Rect b = target.getBounds(nullptr);
    tap(b.x + b.width / 2, b.y + b.height * fy);
}

// The asserts leave only this helper, so a caller has to check panel() or game() itself. The index
// is not range-checked.
void RunPanelTest::pickCourseOnFirstPage(int index) {
    frames(5);
    auto menu = std::dynamic_pointer_cast<PanelMenu>(TorvexBrovik::uiLayer()->panel());
    ASSERT_TRUE(menu && menu->btnPlay);
    tapOn(*menu->btnPlay);
    ASSERT_TRUE(until([] { return TorvexBrovik::state() == TorvexBrovik::MENU_OPTION_LEVEL_SELECT; }, 30));
    frames(20);
    auto levels = std::dynamic_pointer_cast<PanelLevels>(TorvexBrovik::uiLayer()->panel());
    ASSERT_TRUE(levels);
    // The title band at the top of the tile.
    tapOn(*levels->pages()[0]->items()[static_cast<size_t>(index)], 0.06);
    frames(2);
    tapOn(*levels->btnNext());
    ASSERT_TRUE(until([] { return TorvexBrovik::state() == TorvexBrovik::GAME; }, 30));
}

// Null while there is no UI layer or another kind of panel is showing.
GameController* RunPanelTest::panel() const {
    auto* layer = TorvexBrovik::uiLayer();
    return layer ? dynamic_cast<GameController*>(layer->panel().get()) : nullptr;
}

Game* RunPanelTest::game() const {
    auto* p = panel();
    return p ? p->game() : nullptr;
}

// Counts y from the top, while the buffer starts at the bottom row. In 800 x 480 the point (10, 3)
// lies in row 476, so its bytes start at (476 * 800 + 10) * 4 = 1523240. Without a frame, or
// outside it, all channels are -1.
Rgb RunPanelTest::pixel(int x, int y) const {
    if (lastFrame.empty() || x < 0 || y < 0 || x >= width || y >= height) return {-1, -1, -1};
    const size_t i = (static_cast<size_t>(height - 1 - y) * width + x) * 4;
    return {lastFrame[i], lastFrame[i + 1], lastFrame[i + 2]};
}

double RunPanelTest::litShare() const {
    if (lastFrame.empty()) return 0;
    size_t lit = 0;
    // A pixel is lit when its channels add up to more than 30, so (10, 10, 10) still counts as
    // black.
    for (size_t i = 0; i < lastFrame.size(); i += 4) lit += lastFrame[i] + lastFrame[i + 1] + lastFrame[i + 2] > 30;
    return static_cast<double>(lit) / (lastFrame.size() / 4);
}

// Needs a current GL context. Textures and buffers have separate name spaces, so one number can
// count twice; a name that was generated but never bound does not count.
int RunPanelTest::liveGlObjects() {
    // GL names are handed out from small numbers up: probing a generous range finds them all.
    int n = 0;
    for (GLuint id = 1; id < 20000; ++id) n += (glIsTexture(id) ? 1 : 0) + (glIsBuffer(id) ? 1 : 0);
    return n;
}
