/*
 * Checks a vehicle's look from its saved text to the meshes that wear it: parsing and defaults,
 * the materials and wheels that VehicleMeshBuilder makes, the locked secret paint, and a Vehicle
 * built from stored progress. The classes under test keep global state, so the fixture resets it
 * around each test and feeds the builder models from LookAssets. Tests that need saved progress
 * call open(), which puts a Persistent on the test's own folder. Time is a manual clock, so a
 * delayed save happens when a test moves it on.
 */
#include <gtest/gtest.h>

#include <box2d/box2d.h>
#include <pugixml.hpp>

#include <cmath>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "BrovikEventDispatcher.h"
#include "LookAssets.h"
#include "Persistent.h"
#include "dataDef/GeometryLibrary.h"
#include "dataDef/LevelData.h"
#include "dataDef/LevelResult.h"
#include "game/level/vehicle/Vehicle.h"
#include "dataDef/VehicleGraphicsSettings.h"
#include "game/level/vehicle/VehicleMeshBuilder.h"
#include "platform/core/Clock.h"
#include "platform/core/Scheduler.h"
#include "platform/storage/SharedObject.h"
#include "util/data/PlayerProfile.h"
#include "util/misc/Debug.h"
#include "RequireAssets.h"
#include "TempDir.h"

namespace {

using Look = VehicleGraphicsSettings;

// One course whose gold medal unlocks the secret paint.
const char* kCourses = R"(<levels><config/>
  <level id="A01" descr="One"><medals><g time="30" unlock="secret_paint"/><s time="40"/><b time="50"/></medals>
  <environment>desert</environment></level></levels>)";

class VehicleLookTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::enabled = false;
        BrovikEventDispatcher::resetForTests();
        LevelData::resetForTests();
        // Drops geometry cached by an earlier test, so that this test's models come from its own
        // modelSource.
        GeometryLibrary::kill();
        doc.load_string(kCourses);
        LevelData::init(doc);
        Look::init();
        VehicleMeshBuilder::modelSource = [](const std::string& name) { return LookAssets::get().model(name); };
        ASSERT_FALSE(dir.empty()) << "no scratch folder";
        if (!LookAssets::get().loaded()) TORVEX_REQUIRE_ASSETS("the vehicle models do not load");
    }
    void TearDown() override {
        store.reset();
        VehicleMeshBuilder::modelSource = nullptr;
        GeometryLibrary::kill();
        BrovikEventDispatcher::resetForTests();
        LevelData::resetForTests();
        Debug::enabled = true;
    }
    void open() {
        // The old store goes before the new one is made. Assignment alone would build the new one
        // first, and two stores would use the folder at once.
        store.reset();
        store = std::make_unique<Persistent>(dir.string(), &scheduler);
    }
    void seed(const nlohmann::json& data) {
        // Closed first so that an open store cannot write over the seeded data. open() has to
        // follow for the game to read it.
        store.reset();
        auto so = plat::SharedObject::open(dir.string(), Persistent::STORE_NAME);
        so->data() = data;
        ASSERT_TRUE(so->flush());
    }
    // Moves the manual clock on by 1000 and runs what has come due, so the save happens without
    // real waiting.
    void waitForSave() {
        clock.advance(1000);
        scheduler.dispatch();
    }
    // Finishes the only course with a time good enough for its g medal, whose unlock attribute
    // names secret_paint. The result travels through the event dispatcher, and both callers open
    // the store first.
    void winGold() {
        LevelResult r(LevelData::getLevel(0));
        r.stopWatchTime = 20000;
        BrovikEventDispatcher::onLevelComplete(r);
    }
    static Look look(const std::string& body, const std::string& paint) {
        Look l;
        l.setGeomID(body);
        l.paintID = paint;
        return l;
    }

    pugi::xml_document doc;
    // The saved progress of this case alone: the other cases, and this case in another build,
    // run at the same time.
    TempDir tempDir{"look"};
    const std::filesystem::path dir = tempDir.path();
    // The scheduler is built on the clock and the store on the scheduler. Members are destroyed in
    // reverse order, so this order keeps each alive for as long as it is needed.
    plat::ManualClock clock{0};
    plat::Scheduler scheduler{clock};
    std::unique_ptr<Persistent> store;
};

TEST_F(VehicleLookTest, TextFormReadsAsTheGameReadsIt) {
    struct Case {
        const char* text;
        const char* body;
        const char* paint;
        bool envMap;
        std::optional<std::string> specular;
        const char* written;
    };
    // Reading is lenient. The body name beetle becomes classic, only the exact word true turns the
    // shine on, and a fifth field is dropped. The specular text null means no texture, while a
    // missing field becomes the word undefined, so "brovik|shark" is written back as
    // "brovik|shark|false|undefined".
    const Case cases[] = {
        {"classic|blue_squid|true|null", "classic", "blue_squid", true, std::nullopt, "classic|blue_squid|true|null"},
        {"beetle|red_zebra|true|null", "classic", "red_zebra", true, std::nullopt, "classic|red_zebra|true|null"},
        {"brovik|shark|false|null", "brovik", "shark", false, std::nullopt, "brovik|shark|false|null"},
        {"brovik|black|true|chrome", "brovik", "black", true, "chrome", "brovik|black|true|chrome"},
        {"classic|green_flames|TRUE|null", "classic", "green_flames", false, std::nullopt, "classic|green_flames|false|null"},
        {"brovik|shark", "brovik", "shark", false, "undefined", "brovik|shark|false|undefined"},
        {"brovik", "brovik", "undefined", false, "undefined", "brovik|undefined|false|undefined"},
        {"", "", "undefined", false, "undefined", "|undefined|false|undefined"},
        {"classic|blue_squid|true|null|extra", "classic", "blue_squid", true, std::nullopt, "classic|blue_squid|true|null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Look l = Look::fromString(c.text);
        EXPECT_EQ(l.geomID(), c.body);
        EXPECT_EQ(l.paintID, c.paint);
        EXPECT_EQ(l.useEnvMap, c.envMap);
        EXPECT_EQ(l.specularTexture, c.specular);
        EXPECT_EQ(l.toString(), c.written);
    }
    EXPECT_EQ(Look().toString(), "classic|blue_squid|true|null");
}

TEST_F(VehicleLookTest, BodyChangeResetsPaintAndShineWhileCloneKeepsThePaint) {
    Look l = look("classic", "green_flames");
    // A change of body picks the new body's first paint and its own shine setting, so green_flames
    // does not carry over to brovik.
    l.setGeomID("brovik");
    EXPECT_EQ(l.paintID, "fast_fire");
    EXPECT_FALSE(l.useEnvMap);
    l.paintID = "shark";
    l.useEnvMap = true; // a clone takes the shine from its body, not from the original
    Look c = l.clone();
    EXPECT_EQ(c.paintID, "shark");
    EXPECT_FALSE(c.useEnvMap);
    // Texture names for the classic body start with beetle, while other bodies use their own name,
    // as monster does below.
    EXPECT_EQ(look("classic", "secret_paint").getTextureChassi(), "beetle_chassi_secret_paint");
    EXPECT_EQ(look("classic", "secret_paint").getTextureTire(), "beetle_tire_secret_paint");
    // Any body but "classic" uses the brovik paints: the class-wide list itself.
    EXPECT_EQ(&look("monster", "x").getAvailablePaints(), &look("brovik", "x").getAvailablePaints());
    EXPECT_EQ(look("monster", "x").getTextureChassi(), "monster_chassi_x");
    // init again keeps lists handed out earlier valid and unchanged.
    const auto& paints = look("classic", "x").getAvailablePaints();
    Look::init();
    EXPECT_EQ(paints, (std::vector<std::string>{"blue_squid", "green_flames", "red_zebra", "secret_paint"}));
    EXPECT_EQ(Look::GEOMETRY_IDS(), (std::vector<std::string>{"brovik", "classic"}));
}

TEST_F(VehicleLookTest, EveryLookBuildsItsMeshesWithItsPaintTextures) {
    open();
    winGold(); // the secret paint shows its own textures
    int looks = 0;
    for (const std::string& body : Look::GEOMETRY_IDS()) {
        // The temporary Look is gone before the loop body runs. The list outlives it because
        // getAvailablePaints returns a reference to a list shared by the class.
        for (const std::string& paint : look(body, "").getAvailablePaints()) {
            SCOPED_TRACE(body + "/" + paint);
            ++looks;
            const Look l = look(body, paint);
            VehicleMeshBuilder b(l, VehicleSettings());
            ASSERT_TRUE(b.isComplete());
            const std::string prefix = body == "classic" ? "beetle" : "brovik";
            EXPECT_EQ(b.getChassiMaterial()->textureName, prefix + "_chassi_" + paint);
            EXPECT_EQ(b.getWheelMaterial()->textureName, prefix + "_tire_" + paint);
            EXPECT_TRUE(LookAssets::get().hasPicture(b.getChassiMaterial()->textureName));
            EXPECT_TRUE(LookAssets::get().hasPicture(b.getWheelMaterial()->textureName));
            for (const auto& m : {b.getChassiMaterial(), b.getWheelMaterial()}) {
                EXPECT_EQ(m->alpha, 1);
                EXPECT_FALSE(m->alphaBlending);
            }
            EXPECT_DOUBLE_EQ(b.getChassiMaterial()->ambient, 0.25);
            EXPECT_DOUBLE_EQ(b.getChassiMaterial()->specular, 0.7);
            EXPECT_DOUBLE_EQ(b.getWheelMaterial()->ambient, 0.4);
            EXPECT_DOUBLE_EQ(b.getWheelMaterial()->specular, 0.4);
            // The shine only on the classic chassis.
            EXPECT_EQ(b.getChassiMaterial()->environmentMap, body == "classic" ? VehicleMeshBuilder::SHINE_CUBE : "");
            EXPECT_DOUBLE_EQ(b.getChassiMaterial()->environmentStrength, body == "classic" ? 0.15 : 0);
            EXPECT_EQ(b.getWheelMaterial()->environmentMap, "");

            // The body's own chassis model, parsed once per body and shared from the cache.
            ASSERT_TRUE(b.getChassi());
            // Pointers are compared here, not contents: the mesh must use the cached geometry
            // itself and not a copy.
            EXPECT_EQ(b.getChassi()->geometry, GeometryLibrary::getGeom("car_chassi_" + body));
            EXPECT_EQ(b.getChassi()->material, b.getChassiMaterial());
            EXPECT_EQ(b.getChassi()->name, "vehicle_chassi");
            EXPECT_DOUBLE_EQ(b.getChassi()->scale.x, 0.85);
            for (const auto& w : b.getWheels()) {
                ASSERT_TRUE(w);
                EXPECT_EQ(w->geometry, GeometryLibrary::getGeom("car_wheel"));
                EXPECT_EQ(w->material, b.getWheelMaterial());
            }
        }
    }
    // Two bodies with four paints each. An empty paint list would otherwise skip the loop and
    // pass.
    EXPECT_EQ(looks, 8);
    // The two bodies differ in their chassis, not in their tyres.
    EXPECT_NE(GeometryLibrary::getGeom("car_chassi_brovik"), GeometryLibrary::getGeom("car_chassi_classic"));
}

TEST_F(VehicleLookTest, WheelsSitAtTheirPlacesAndFaceOutwards) {
    // With round brackets in place of the braces this line would declare a function.
    VehicleMeshBuilder b{Look(), VehicleSettings()};
    struct Place {
        double x, y, z, turn;
    };
    // Wheels 0 and 1 are at positive x, 2 and 3 at negative x. The odd ones sit at positive z and
    // are turned by 180 degrees.
    const Place places[4] = {{22.3975, -15.895, -19.5075, 0}, {22.3975, -15.895, 19.5075, 180},
                             {-22.3975, -15.895, -19.5075, 0}, {-22.3975, -15.895, 19.5075, 180}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const auto& w = *b.getWheels()[i];
        EXPECT_NEAR(w.position.x, places[i].x, 1e-9);
        EXPECT_NEAR(w.position.y, places[i].y, 1e-9);
        EXPECT_NEAR(w.position.z, places[i].z, 1e-9);
        EXPECT_DOUBLE_EQ(w.rotation.y, places[i].turn);
        EXPECT_DOUBLE_EQ(w.scale.x, 0.85);
        EXPECT_DOUBLE_EQ(w.scale.z, 0.85);
    }
}

TEST_F(VehicleLookTest, SecretPaintShowsDarkUntilAMedalUnlocksIt) {
    open();
    const Look secret = look("classic", "secret_paint");
    VehicleMeshBuilder b(secret, VehicleSettings());
    // While locked, the car is a half transparent black shape with no texture, so the paint is not
    // given away.
    for (const auto& m : {b.getChassiMaterial(), b.getWheelMaterial()}) {
        EXPECT_EQ(m->textureName, "");
        EXPECT_EQ(m->color, 0x000000u);
        EXPECT_DOUBLE_EQ(m->alpha, 0.5);
        EXPECT_TRUE(m->alphaBlending);
    }
    winGold();
    // The same builder is painted again: setMaterials looks at the lock anew and must also undo
    // the black colour, the alpha and the blending.
    b.setMaterials(secret);
    EXPECT_EQ(b.getChassiMaterial()->textureName, "beetle_chassi_secret_paint");
    EXPECT_EQ(b.getWheelMaterial()->textureName, "beetle_tire_secret_paint");
    for (const auto& m : {b.getChassiMaterial(), b.getWheelMaterial()}) {
        EXPECT_EQ(m->color, 0xFFFFFFu);
        EXPECT_DOUBLE_EQ(m->alpha, 1);
        EXPECT_FALSE(m->alphaBlending);
    }
}

TEST_F(VehicleLookTest, RepaintingWithAnotherBodyKeepsTheBuiltMeshes) {
    VehicleMeshBuilder b(look("brovik", "shark"), VehicleSettings());
    const auto chassi = b.getChassi();
    const auto wheels = b.getWheels();
    // setMaterials changes the paint and the stored settings but not the geometry, so the brovik
    // chassis now wears a beetle texture. To show the other body, a new builder is needed.
    b.setMaterials(look("classic", "red_zebra"));
    EXPECT_EQ(b.getChassi(), chassi);
    EXPECT_EQ(b.getWheels(), wheels);
    EXPECT_EQ(b.getChassi()->geometry, GeometryLibrary::getGeom("car_chassi_brovik"));
    EXPECT_EQ(b.getChassiMaterial()->textureName, "beetle_chassi_red_zebra");
    EXPECT_EQ(b.getChassiMaterial()->environmentMap, VehicleMeshBuilder::SHINE_CUBE);
    EXPECT_EQ(b.getGraphicsSettings().geomID(), "classic");
    // The shine's picture is made once and then kept; taking the shine off keeps the picture.
    const auto faces = b.getShineFaces();
    ASSERT_TRUE(faces[0]);
    for (const auto& f : faces) EXPECT_EQ(f, faces[0]);
    b.setMaterials(look("brovik", "black"));
    EXPECT_EQ(b.getChassiMaterial()->environmentMap, "");
    b.setMaterials(look("classic", "blue_squid"));
    EXPECT_EQ(b.getShineFaces()[0], faces[0]);
    b.dispose();
    EXPECT_FALSE(b.getChassi());
    EXPECT_FALSE(b.getChassiMaterial());
    b.setMaterials(look("classic", "blue_squid")); // after dispose: nothing to paint, no crash
}

TEST_F(VehicleLookTest, ShineIsAGreyNoiseThatTiles) {
    auto p = VehicleMeshBuilder::makeShinePicture(128, 32, 3, 123456);
    ASSERT_EQ(p->width, 128);
    ASSERT_EQ(p->height, 128);
    auto grey = [&](int x, int y) { return static_cast<int>(p->argb(x, y) & 0xFF); };
    int lo = 255, hi = 0;
    double seam = 0, inside = 0;
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            const uint32_t c = p->argb(x, y);
            ASSERT_EQ(c >> 24, 0xFFu);
            ASSERT_EQ((c >> 16) & 0xFF, c & 0xFF);
            lo = std::min(lo, grey(x, y));
            hi = std::max(hi, grey(x, y));
        }
        // Adds up the grey steps across the edge, from 127 to 0, in both directions. The next line
        // does the same between neighbours in the middle, 63 and 64, as a yardstick.
        seam += std::abs(grey(127, y) - grey(0, y)) + std::abs(grey(y, 127) - grey(y, 0));
        inside += std::abs(grey(64, y) - grey(63, y)) + std::abs(grey(y, 64) - grey(y, 63));
    }
    EXPECT_GT(hi - lo, 60); // a visible pattern, not a flat grey
    // The 128 is slack for a very smooth middle: spread over the 256 pairs compared, it allows
    // half a grey level each.
    EXPECT_LT(seam, 2 * inside + 128); // across the edge it changes no more than inside
    auto again = VehicleMeshBuilder::makeShinePicture(128, 32, 3, 123456);
    EXPECT_EQ(again->pixels, p->pixels);
}

TEST_F(VehicleLookTest, MissingModelsGiveStandInMeshesNotACrash) {
    // Covers two failures, a tyre model that is absent and other models that cannot be parsed. The
    // source is replaced before the first builder is made, while the geometry cache is still empty
    // from SetUp.
    VehicleMeshBuilder::modelSource = [](const std::string& name) -> std::optional<std::string> {
        if (name == "MonsterTire") return std::nullopt;
        return std::string("this is no model");
    };
    VehicleMeshBuilder b(look("brovik", "no_such_paint"), VehicleSettings());
    ASSERT_TRUE(b.isComplete());
    EXPECT_GT(b.getChassi()->geometry->triangleCount(), 0u);
    for (const auto& w : b.getWheels()) EXPECT_GT(w->geometry->triangleCount(), 0u);
    EXPECT_EQ(b.getChassiMaterial()->textureName, "brovik_chassi_no_such_paint");
}

TEST_F(VehicleLookTest, EveryLookRoundTripsThroughSavedProgress) {
    open();
    for (const std::string& body : Look::GEOMETRY_IDS()) {
        for (const std::string& paint : look(body, "").getAvailablePaints()) {
            SCOPED_TRACE(body + "/" + paint);
            Persistent::setVehicleGraphicsSettings(look(body, paint));
            waitForSave();
            // Replaces the store, so the look compared below has been read back from the folder
            // and not from the old object's memory.
            open();
            EXPECT_EQ(Persistent::getVehicleGraphicsSettings(), look(body, paint));
            EXPECT_EQ(Persistent::getPlayerProfile().getString("vehicle"), look(body, paint).toString());
        }
    }
}

TEST_F(VehicleLookTest, BadStoredLooksLoadAsTheDefault) {
    struct Case {
        nlohmann::json stored;
        const char* loaded;
    };
    // A value of the wrong type, an empty text or an unknown body falls back to the whole default
    // look, so monster loses its fast_fire too. With a known body the stored fields are kept, and
    // missing ones are filled in as in the text form.
    const Case cases[] = {
        {nullptr, "classic|blue_squid|true|null"},
        {12, "classic|blue_squid|true|null"},
        {nlohmann::json::array({"brovik", "shark"}), "classic|blue_squid|true|null"},
        {"", "classic|blue_squid|true|null"},
        {"|||", "classic|blue_squid|true|null"},
        {"garbage", "classic|blue_squid|true|null"},
        {"monster|fast_fire|false|null", "classic|blue_squid|true|null"},
        {std::string(100000, 'x'), "classic|blue_squid|true|null"},
        // Known bodies are kept as stored, an unknown paint included (the turntable copes).
        {"beetle|red_zebra|true|null", "classic|red_zebra|true|null"},
        {"brovik|chrome|false|null", "brovik|chrome|false|null"},
        {"brovik|shark", "brovik|shark|false|undefined"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.dump().substr(0, 60));
        // The null case stores no vehicle entry at all, as in a fresh profile, rather than an
        // entry holding null.
        seed(c.stored.is_null() ? nlohmann::json::object() : nlohmann::json{{"vehicle", c.stored}});
        open();
        EXPECT_EQ(Persistent::getVehicleLookText(), c.loaded);
        // The vehicle of a run takes the loaded look and builds it.
        b2World world(b2Vec2(0, 10));
        // The vehicle is given a pointer to the world, so the world is declared first and
        // destroyed last.
        Vehicle v(nullptr, &world);
        ASSERT_TRUE(v.isReady());
        EXPECT_EQ(v.graphicsSettings().toString(), c.loaded);
        EXPECT_EQ(v.chassiMesh()->material->textureName.empty(), false);
    }
}

TEST_F(VehicleLookTest, RunVehicleWearsTheStoredLook) {
    open();
    Persistent::setVehicleGraphicsSettings(look("brovik", "beehive"));
    b2World world(b2Vec2(0, 10));
    Vehicle v(nullptr, &world);
    ASSERT_TRUE(v.isReady());
    EXPECT_EQ(v.chassiMesh()->material->textureName, "brovik_chassi_beehive");
    EXPECT_EQ(v.chassiMesh()->geometry, GeometryLibrary::getGeom("car_chassi_brovik"));
    EXPECT_EQ(v.chassiMesh()->name, "vehicle_chassi");
    for (const auto& w : v.wheelMeshes()) EXPECT_EQ(w->material->textureName, "brovik_tire_beehive");
    // The wheels follow their bodies and keep the depth the builder gave them.
    v.update(21, 1);
    // Wheel 0 belongs at negative z and wheel 3 at positive z, the places the builder test lists.
    EXPECT_NEAR(v.wheelMeshes()[0]->position.z, -19.5075, 1e-9);
    EXPECT_NEAR(v.wheelMeshes()[3]->position.z, 19.5075, 1e-9);
}

} // namespace
