/*
 * Plays the car select screen of a running game as a player would, with taps and swipes at screen
 * positions, and checks what it shows, saves and frees. One GameStage serves the whole suite, so
 * TearDown brings it back to the course select for the next test. A test usually stores a look,
 * opens the screen, waits until it is idle, acts and waits again. The game moves on only when a
 * call steps frames, and a tap, a swipe or a screenshot steps one by itself, which the frame
 * counts below include.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <unistd.h>

#include "GameStage.h"
#include "Persistent.h"
#include "platform/gfx/TextureCache.h"
#include "platform/image/ImageCodec.h"
#include "ui/OilMeter.h"
#include "ui/PanelLevels.h"
#include "util/data/Localization.h"
#include "util/gui/Label3D.h"
#include "util/gui/LoadingSymbol.h"
#include "util/misc/Updater.h"
#include "RequireAssets.h"

namespace {

using Look = VehicleGraphicsSettings;

// The body goes first because setGeomID puts the paint back to the new body's default. In the
// other order the paint asked for would be lost.
Look look(const std::string& body, const std::string& paint) {
    Look l;
    l.setGeomID(body);
    l.paintID = paint;
    return l;
}

std::string shown(const PanelCar& p) {
    return p.carbox() ? p.carbox()->shownLook().geomID() + "/" + p.carbox()->paintID() : "none";
}

// The resident size once the screen has settled: no decode or file read is still running on
// a worker thread (it would be freeing its memory while this reads), and the free memory the
// allocator keeps for later, which differs with the thread that happened to free it, is
// handed back first.
double settledResidentMegabytes(GameStage& stage) {
    for (int i = 0; i < 30 && stage.app->scheduler().pendingWork() > 0; ++i) stage.frames(1);
    EXPECT_EQ(stage.app->scheduler().pendingWork(), 0) << "background work still running";
#ifdef __GLIBC__
    malloc_trim(0);
#endif
    std::ifstream statm("/proc/self/statm");
    // The first two fields of statm are the total and the resident size in pages, hence the page
    // size below: 25600 pages of 4096 bytes are 100 MB.
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

class CarSelectTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Without the archive stage stays null, so SetUp looks for the file before it touches
        // stage, and TearDown tests the pointer.
        if (std::filesystem::exists(GameStage::assetDir() + "/gfx.zip")) stage = new GameStage();
    }
    static void TearDownTestSuite() {
        delete stage;
        stage = nullptr;
    }
    void SetUp() override {
        if (!std::filesystem::exists(GameStage::assetDir() + "/gfx.zip")) TORVEX_REQUIRE_ASSETS("no gfx.zip in " << GameStage::assetDir());
        ASSERT_TRUE(stage->failure.empty()) << stage->failure;
        // Clears a name left over from EdgeCases, which sets one and misses its own clean-up when
        // an ASSERT ends it early.
        Vrin::setPlatformName(std::nullopt);
    }
    void TearDown() override {
        if (!stage) return;
        // Back on the course select for the next test.
        TorvexBrovik::setState(TorvexBrovik::MENU_OPTION_LEVEL_SELECT);
        stage->frames(3);
    }

    // The course select's Next, tapped where it is on screen.
    std::shared_ptr<PanelCar> tapNextOnCourseSelect() {
        if (TorvexBrovik::state() != TorvexBrovik::MENU_OPTION_LEVEL_SELECT) {
            TorvexBrovik::setState(TorvexBrovik::MENU_OPTION_LEVEL_SELECT);
            stage->frames(2);
        }
        auto levels = std::dynamic_pointer_cast<PanelLevels>(TorvexBrovik::uiLayer()->panel());
        if (!levels) return nullptr;
        // The tap steps one frame, after which the new panel is expected. The result is null if
        // some other panel is there.
        stage->tapOn(*levels->btnNext());
        return stage->panelCar();
    }
    // Frames until the screen answers again (at most limit).
    int waitIdle(const std::shared_ptr<PanelCar>& p, int limit = 120) {
        // A frame is stepped before the first check, so the smallest result is 1, and -1 means
        // that the limit ran out. Idle takes three signs at once: input enabled, no slide running
        // and Play visible.
        for (int i = 1; i <= limit; ++i) {
            stage->frames(1);
            if (p->enabled() && p->tweening() == 0 && p->btnPlay()->visible()) return i;
        }
        return -1;
    }
    std::shared_ptr<PanelCar> open(const Look& saved) {
        Persistent::setVehicleGraphicsSettings(saved);
        auto p = tapNextOnCourseSelect();
        if (p) {
            // EXPECT, because gtest's ASSERT macros do not compile in a function that returns a
            // value. A panel that never became idle is still returned.
            EXPECT_GT(waitIdle(p), 0);
        }
        return p;
    }
    void tapControl(const BitmapButtonPtr& b) { stage->tapOn(*b); }

    static GameStage* stage;
};
GameStage* CarSelectTest::stage = nullptr;

TEST_F(CarSelectTest, OpensBehindTheClearOverlayAndShowsTheSavedLook) {
    Persistent::setVehicleGraphicsSettings(look("brovik", "beehive"));
    auto p = tapNextOnCourseSelect();
    ASSERT_TRUE(p);
    EXPECT_EQ(TorvexBrovik::state(), "car_select");
    auto* layer = TorvexBrovik::uiLayer();
    ASSERT_TRUE(layer->loading());
    EXPECT_TRUE(layer->settingButton() && !layer->settingButton()->visible());
    EXPECT_TRUE(layer->oilMeter()->visible());
    int made = -1, onStage = -1, answering = -1;
    for (int f = 1; f <= 80 && answering < 0; ++f) {
        // Nothing answers until the first look is shown.
        if (f == 5) {
            // tapControl steps a frame itself, so it stands in for frames(1) here and f still
            // counts one frame per pass.
            tapControl(p->btnBack());
            EXPECT_EQ(TorvexBrovik::state(), "car_select");
        } else {
            stage->frames(1);
        }
        if (made < 0 && p->carbox()) made = f;
        if (onStage < 0 && p->carbox() && p->carbox()->stage()) onStage = f;
        if (answering < 0 && p->enabled()) answering = f;
        if (answering < 0) {
            EXPECT_FALSE(p->btnPlay()->visible());
            EXPECT_FALSE(p->btnNext()->visible());
            EXPECT_FALSE(p->caption()->visible());
            EXPECT_TRUE(layer->loading()) << f;
        }
    }
    // Counted after the opening tap's own frame: the turntable is made in frame 15, is on stage in
    // 16 and the panel answers in 46.
    EXPECT_EQ(made, 15);
    EXPECT_EQ(onStage, made + 1);
    EXPECT_EQ(answering, onStage + 30);
    EXPECT_FALSE(layer->loading());
    EXPECT_EQ(TorvexBrovik::instance()->getChildIndex(p->carbox().get()), 0);
    EXPECT_EQ(shown(*p), "brovik/beehive");
    EXPECT_EQ(p->caption()->text(), Localization::getTranslation("carselect_paint_beehive"));
    for (const auto& b : {p->btnPlay(), p->btnNext(), p->btnPrev(), p->btnBack()}) EXPECT_TRUE(b->visible());
    // The turntable turns one degree a frame.
    const double before = p->carbox()->vehicleContainer()->rotation.y;
    stage->frames(10);
    // Adding 360 keeps the difference positive when the angle wraps: from 355 to 5 gives 5 - 355 +
    // 360 = 10.
    EXPECT_NEAR(std::fmod(p->carbox()->vehicleContainer()->rotation.y - before + 360, 360), 10, 1e-9);
}

TEST_F(CarSelectTest, ArrowsStepThroughEveryLookAndWrapRound) {
    const std::vector<std::string> order = {"brovik/fast_fire",  "brovik/black",        "brovik/beehive",   "brovik/shark",
                                            "classic/blue_squid", "classic/green_flames", "classic/red_zebra", "classic/secret_paint"};
    struct Case {
        const char* arrow;
        int direction; // +1 down the list
    };
    for (const Case& c : {Case{"next", 1}, Case{"previous", -1}}) {
        SCOPED_TRACE(c.arrow);
        auto p = open(look("classic", "secret_paint"));
        ASSERT_TRUE(p);
        // Starting on the last look makes the first Next wrap at once: (7 + 1 + 8) % 8 = 0.
        // Previous goes to 6 first and wraps on its eighth step, from 0 to 7.
        int at = 7;
        for (int k = 0; k < 8; ++k) {
            auto container = p->carbox()->vehicleContainer();
            tapControl(c.direction > 0 ? p->btnNext() : p->btnPrev());
            // The sign is that of the movement on screen, not of the step through the list: Next
            // slides to the left and gives -1.
            EXPECT_EQ(p->tweening(), -c.direction);
            EXPECT_FALSE(p->btnPlay()->visible());
            EXPECT_FALSE(p->btnNext()->visible());
            EXPECT_TRUE(p->btnBack()->visible());
            // Out towards one side, back in from the other.
            stage->frames(6);
            // Multiplying by the direction lets one check serve both arrows: x below -100 after
            // Next, x above 100 after Previous.
            EXPECT_LT(container->position.x * c.direction, -100);
            stage->frames(8);
            EXPECT_GT(container->position.x * c.direction, 100);
            ASSERT_GT(waitIdle(p), 0);
            EXPECT_DOUBLE_EQ(p->carbox()->vehicleContainer()->position.x, 0);
            at = (at + c.direction + 8) % 8;
            EXPECT_EQ(shown(*p), order[at]) << k;
            EXPECT_EQ(Persistent::getVehicleGraphicsSettings().geomID() + "/" + Persistent::getVehicleGraphicsSettings().paintID, order[at]);
            EXPECT_EQ(p->caption()->text(), Localization::getTranslation("carselect_paint_" + p->carbox()->paintID()));
        }
        EXPECT_EQ(at, 7);
    }
}

TEST_F(CarSelectTest, EdgeCases) {
    struct Case {
        const char* what;
        Look saved;
        std::function<void(GameStage&, PanelCar&)> act;
        const char* shows;
        int completions; // of the turntable after it was first built
        bool sameBuilder;
    };
    auto next = [](GameStage& s, PanelCar& p) { s.tapOn(*p.btnNext()); };
    auto prev = [](GameStage& s, PanelCar& p) { s.tapOn(*p.btnPrev()); };
    // A step within a body repaints and keeps the builder, with no further completion. A step to
    // the other body makes a new builder and completes once more. From a paint that is not in the
    // list, Next goes to the first look of all and Previous to the last.
    const Case cases[] = {
        {"repaint within a body", look("brovik", "black"), next, "brovik/beehive", 0, true},
        {"rebuild across bodies", look("brovik", "shark"), next, "classic/blue_squid", 1, false},
        {"unlisted paint, next", look("brovik", "chrome"), next, "brovik/fast_fire", 0, true},
        {"unlisted paint, previous", look("brovik", "chrome"), prev, "classic/secret_paint", 1, false},
        {"vertical swipe, then a swipe to the left", look("classic", "blue_squid"),
         [](GameStage& s, PanelCar& p) {
             // 5 across and 200 down must not start a slide. The second swipe goes 400 to the left
             // and acts like Next.
             s.swipe(400, 150, 405, 350);
             EXPECT_EQ(p.tweening(), 0);
             EXPECT_TRUE(p.btnPlay()->visible());
             s.swipe(600, 240, 200, 245);
         },
         "classic/green_flames", 0, true},
        {"swipe to the right", look("classic", "blue_squid"), [](GameStage& s, PanelCar&) { s.swipe(200, 240, 600, 235); },
         "brovik/shark", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vrin::setPlatformName(std::string("Android")); // swipes are heard on phones
        auto p = open(c.saved);
        ASSERT_TRUE(p);
        auto* builder = p->carbox()->builder();
        int completions = 0;
        // Connected once the screen is idle, so the first build is not counted. counting must stay
        // in scope to keep the listener connected during the action.
        auto counting = p->carbox()->complete.scoped([&] { ++completions; });
        c.act(*stage, *p);
        ASSERT_GT(waitIdle(p), 0);
        stage->frames(2);
        EXPECT_EQ(shown(*p), c.shows);
        EXPECT_EQ(completions, c.completions);
        EXPECT_EQ(p->carbox()->builder() == builder, c.sameBuilder);
        Vrin::setPlatformName(std::nullopt);
        TorvexBrovik::setState(TorvexBrovik::MENU_OPTION_LEVEL_SELECT);
        stage->frames(2);
    }
}

TEST_F(CarSelectTest, BackAndPlayDoNothingWhileSliding) {
    auto p = open(look("brovik", "fast_fire"));
    ASSERT_TRUE(p);
    tapControl(p->btnNext());
    stage->frames(3);
    tapControl(p->btnBack());
    EXPECT_EQ(TorvexBrovik::state(), "car_select");
    // Play is hidden mid-slide: a tap where it sits lands on the panel only.
    double x, y;
    // The hidden button still has bounds, and tap sends bare coordinates, so the event goes to
    // whatever is really under that point.
    GameStage::centre(*p->btnPlay(), &x, &y);
    stage->tap(x, y);
    stage->frames(5);
    EXPECT_EQ(TorvexBrovik::state(), "car_select");
    ASSERT_GT(waitIdle(p), 0);
    EXPECT_EQ(shown(*p), "brovik/black");
}

TEST_F(CarSelectTest, ThreeStepsAndBackKeepTheThirdLookForTheNextVisit) {
    auto p = open(look("brovik", "beehive"));
    ASSERT_TRUE(p);
    for (int k = 0; k < 3; ++k) {
        tapControl(p->btnNext());
        ASSERT_GT(waitIdle(p), 0);
    }
    EXPECT_EQ(shown(*p), "classic/green_flames");
    // The weak pointer does not keep the turntable alive. As p still holds the panel, expiry shows
    // that the panel itself let go of it.
    std::weak_ptr<Box3dCar> turntable = p->carbox();
    tapControl(p->btnBack());
    EXPECT_EQ(TorvexBrovik::state(), "level_select");
    EXPECT_TRUE(turntable.expired());
    EXPECT_EQ(Persistent::getVehicleLookText(), "classic|green_flames|true|null");
    auto again = tapNextOnCourseSelect();
    ASSERT_GT(waitIdle(again), 0);
    EXPECT_EQ(shown(*again), "classic/green_flames");
}

TEST_F(CarSelectTest, PlayStartsTheRunTwoFramesLaterWithTheLookShown) {
    auto p = open(look("brovik", "black"));
    ASSERT_TRUE(p);
    tapControl(p->btnPrev());
    ASSERT_GT(waitIdle(p), 0);
    std::weak_ptr<Box3dCar> turntable = p->carbox();
    tapControl(p->btnPlay());
    // The panel hides and frees its turntable within the tap's own frame, but the state changes
    // two frames later, so the frames are stepped singly.
    EXPECT_FALSE(p->visible());
    EXPECT_TRUE(turntable.expired());
    EXPECT_EQ(TorvexBrovik::state(), "car_select");
    stage->frames(1);
    EXPECT_EQ(TorvexBrovik::state(), "car_select");
    stage->frames(1);
    EXPECT_EQ(TorvexBrovik::state(), "game");
    EXPECT_EQ(Persistent::getVehicleLookText(), "brovik|fast_fire|false|null");
}

TEST_F(CarSelectTest, EachLookShowsItsOwnPaintAndTheClassicBodyShines) {
    const auto dir = std::filesystem::current_path() / "look_shots";
    std::filesystem::create_directories(dir);
    auto p = open(look("brovik", "fast_fire"));
    ASSERT_TRUE(p);
    // The car's own pixels: the middle of the screen, between the bands.
    auto carColour = [](const plat::Image& img) {
        double sum[3] = {0, 0, 0};
        int n = 0;
        for (int y = 150; y < 330; y += 2)
            for (int x = 250; x < 550; x += 2) {
                const uint32_t c = img.argb(x, y);
                sum[0] += (c >> 16) & 0xFF;
                sum[1] += (c >> 8) & 0xFF;
                sum[2] += c & 0xFF;
                ++n;
            }
        return std::array<double, 3>{sum[0] / n, sum[1] / n, sum[2] / n};
    };
    auto read = [](const std::filesystem::path& f) {
        std::ifstream in(f, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string e;
        return plat::ImageCodec::decode(bytes, &e);
    };
    std::vector<std::array<double, 3>> colours;
    // Stays -1 if classic_blue_squid never comes up, so the check after the loop fails then too.
    int changed = -1;
    for (int k = 0; k < 8; ++k) {
        // The same turn for every look, so that only the paint differs.
        p->carbox()->vehicleContainer()->rotation.y = 30;
        const std::string name = p->carbox()->shownLook().geomID() + "_" + p->carbox()->paintID();
        const auto file = dir / ("look_" + std::to_string(k + 1) + "_" + name + ".png");
        ASSERT_TRUE(stage->screenshot(file.string()));
        auto img = read(file);
        ASSERT_TRUE(img);
        colours.push_back(carColour(*img));
        if (name == "classic_blue_squid") {
            // The shine: the same frame again without the chassis' environment map.
            auto material = p->carbox()->builder()->getChassiMaterial();
            ASSERT_EQ(material->environmentMap, VehicleMeshBuilder::SHINE_CUBE);
            const double strength = material->environmentStrength;
            material->environmentStrength = 0;
            // The first screenshot stepped a frame and so turned the car. Without setting the
            // angle again, the pictures would differ by the turn as well as the shine.
            p->carbox()->vehicleContainer()->rotation.y = 30;
            ASSERT_TRUE(stage->screenshot((dir / "look_5_without_shine.png").string()));
            material->environmentStrength = strength;
            auto off = read(dir / "look_5_without_shine.png");
            ASSERT_TRUE(off);
            changed = 0;
            // Four bytes make a pixel, and alpha is left out. Differences of 5, 4 and 3 add up to
            // 12 and do not count, but 5, 5 and 3 do.
            for (size_t i = 0; i < img->pixels.size(); i += 4)
                if (std::abs(img->pixels[i] - off->pixels[i]) + std::abs(img->pixels[i + 1] - off->pixels[i + 1]) +
                        std::abs(img->pixels[i + 2] - off->pixels[i + 2]) > 12)
                    ++changed;
        }
        if (k == 7) break;
        tapControl(p->btnNext());
        ASSERT_GT(waitIdle(p), 0);
    }
    EXPECT_GT(changed, 2000) << "the shine should show on the classic chassis";
    // Eight looks give 28 pairs. Mean colours that differ by 3, 2 and 2 add up to 7 and just pass.
    for (size_t a = 0; a < colours.size(); ++a)
        for (size_t b = a + 1; b < colours.size(); ++b) {
            const double d = std::fabs(colours[a][0] - colours[b][0]) + std::fabs(colours[a][1] - colours[b][1]) +
                             std::fabs(colours[a][2] - colours[b][2]);
            EXPECT_GT(d, 6) << "looks " << a + 1 << " and " << b + 1 << " look alike";
        }

}

TEST_F(CarSelectTest, LeavingAtAnyMomentFreesTheTurntable) {
    const size_t listeners = Updater::getInstance().getNumListeners();
    // Frames after the course select's Next at which the screen is left, and how.
    enum How { StateChange, Back, Play };
    struct Moment {
        const char* what;
        int frames;
        bool slide;
        How how;
    };
    // By the opening test the turntable is made in frame 15 and the panel answers in 46, so 5, 15
    // and 30 catch the opening at different stages.
    const Moment moments[] = {
        {"before the turntable exists", 5, false, StateChange}, {"as it is made", 15, false, StateChange},
        {"before it is on stage", 15, false, StateChange},      {"on stage, before the first look", 30, false, StateChange},
        {"idle, by Back", -1, false, Back},                     {"mid-slide", -1, true, StateChange},
        {"idle, by Play", -1, false, Play},
    };
    // The index is cycle / 20 in whole numbers, so 19 gives 0 and 20 gives 1. The first ten visits
    // are a warm-up and are not measured.
    double peak[2] = {0, 0}; // visits 10 to 19, 20 to 29
    size_t textures = 0;
    for (int cycle = 0; cycle < 30; ++cycle) {
        const Moment& m = moments[cycle % std::size(moments)];
        SCOPED_TRACE(std::to_string(cycle) + ": " + m.what);
        auto p = tapNextOnCourseSelect();
        ASSERT_TRUE(p);
        if (m.frames >= 0) {
            stage->frames(m.frames);
        } else {
            ASSERT_GT(waitIdle(p), 0);
            if (m.slide) {
                tapControl(p->btnNext());
                stage->frames(12);
                ASSERT_NE(p->tweening(), 0);
            }
        }
        // If the screen is left before the turntable exists, these pointers are empty from the
        // start, and the expiry checks below hold for that case too.
        std::weak_ptr<Box3dCar> turntable = p->carbox();
        std::weak_ptr<plat::scene::Mesh> chassi;
        if (auto t = turntable.lock(); t && t->builder()) chassi = t->builder()->getChassi();
        std::weak_ptr<PanelCar> panel = p;
        // The test's own share has to go first, or it would keep the panel alive and the expiry
        // check would fail.
        p.reset();
        if (m.how == Back) {
            // The share from lock() lives until the end of the statement, so the panel cannot
            // vanish during its own tap.
            tapControl(panel.lock()->btnBack());
        } else if (m.how == Play) {
            tapControl(panel.lock()->btnPlay());
            stage->frames(3);
            EXPECT_EQ(TorvexBrovik::state(), "game");
        }
        TorvexBrovik::setState(TorvexBrovik::MENU_OPTION_LEVEL_SELECT);
        stage->frames(2);
        EXPECT_TRUE(panel.expired());
        EXPECT_TRUE(turntable.expired());
        EXPECT_TRUE(chassi.expired());
        EXPECT_EQ(Updater::getInstance().getNumListeners(), listeners);
        EXPECT_FALSE(TorvexBrovik::uiLayer()->loading());
        EXPECT_EQ(TorvexBrovik::instance()->getChildIndex(TorvexBrovik::instance()->getChildAt(0).get()), 0);
        // The 2D textures of the screen (the backdrop among them) go with it.
        plat::TextureCache::prune();
        // The mark is set after ten earlier visits have had time to fill the cache. Later visits
        // may not exceed it.
        if (cycle == 10) textures = plat::TextureCache::size();
        if (cycle > 10) {
            EXPECT_LE(plat::TextureCache::size(), textures);
        }
        // The driver's buffers come and go in steps: compare the peaks of the later visits.
        if (cycle >= 10) peak[cycle / 20] = std::max(peak[cycle / 20], settledResidentMegabytes(*stage));
    }
    const double growth = peak[1] - peak[0];
    RecordProperty("resident_growth_MB", std::to_string(growth));
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's quarantine keeps freed memory resident; its leak check covers this run.
    (void)growth;
#else
    EXPECT_LT(growth, 8) << "resident memory should stay flat across visits";
#endif
}

TEST_F(CarSelectTest, Label3DShowsJustWhatItDrew) {
    stage->frames(1); // a frame's renderer to draw with
    auto red = std::make_shared<plat::Image>(60, 20, 0xFFFF0000);
    Label3D label;
    EXPECT_FALSE(label.castsShadows);
    EXPECT_TRUE(label.material->alphaBlending);
    label.drawImage(red);
    auto held = label.getTextureBmd();
    ASSERT_TRUE(held);
    // The held picture's sides go up to powers of two, 60 to 64 and 20 to 32, while the scale
    // follows the drawn size: 60 / 100 and 20 / 100.
    EXPECT_EQ(held->width, 64);
    EXPECT_EQ(held->height, 32);
    EXPECT_DOUBLE_EQ(label.scale.x, 0.6);
    EXPECT_DOUBLE_EQ(label.scale.y, 0.2);
    auto shownPicture = Label3D::picture(label.material->textureName);
    ASSERT_TRUE(shownPicture);
    EXPECT_EQ(shownPicture->argb(1, 1), 0xFFFF0000u);
    EXPECT_EQ(shownPicture->argb(63, 31) >> 24, 0u);
    // Only the drawn part shows: u up to 60/64, v from the top row down to 20 of 32 rows.
    const auto& uv = label.geometry->uvs;
    // The largest value is the v of the top row, since u ends at 60 / 64 = 0.9375.
    EXPECT_FLOAT_EQ(*std::max_element(uv.begin(), uv.end()), 1.0f);
    float maxU = 0, minV = 1;
    for (size_t i = 0; i < uv.size(); i += 2) {
        maxU = std::max(maxU, uv[i]);
        minV = std::min(minV, uv[i + 1]);
    }
    EXPECT_FLOAT_EQ(maxU, 60.0f / 64);
    EXPECT_FLOAT_EQ(minV, 1 - 20.0f / 32);
    // The same size reuses the held picture; another size makes a new one.
    label.drawImage(std::make_shared<plat::Image>(50, 30, 0xFF00FF00));
    // 50 x 30 also rounds up to 64 x 32, so the picture is kept. A width of 100 needs 128.
    EXPECT_EQ(label.getTextureBmd(), held);
    label.drawImage(std::make_shared<plat::Image>(100, 40, 0xFF00FF00));
    EXPECT_NE(label.getTextureBmd(), held);
    EXPECT_EQ(label.getTextureBmd()->width, 128);
    label.drawText("Torvex");
    int opaque = 0;
    auto text = Label3D::picture(label.material->textureName);
    for (size_t i = 3; i < text->pixels.size(); i += 4) opaque += text->pixels[i] > 128;
    EXPECT_GT(opaque, 20);
    label.setTexture(red);
    EXPECT_DOUBLE_EQ(label.scale.x, 0.6);
    // setTexture shows the picture whole, without padding, so u reaches 1 and not 60 / 64.
    EXPECT_FLOAT_EQ(label.geometry->uvs[2], 1.0f);
    const std::string name = label.material->textureName;
    { Label3D gone; }
    // Another label has just been made and destroyed, which must not take this label's picture out
    // of the lookup.
    EXPECT_TRUE(Label3D::picture(name));
}

} // namespace
