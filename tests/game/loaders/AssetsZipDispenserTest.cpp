/*
 * Loads small zips built in memory and checks what the asset store then holds, under which names,
 * and how long it keeps decoded pixels. A test writes the zip, calls loadZip and steps frames
 * until the complete or failed signal arrives; only then does it ask the getters. The store is
 * static, so the fixture resets it before and after each test. Whether the store itself holds a
 * picture is seen through a weak_ptr, which expires once the last owner lets go.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "LoaderFixture.h"
#include "util/communication/AssetsZipDispenser.h"

using Kind = AssetsZipDispenser::Kind;

namespace {

struct NameCase {
    const char* fullName;
    Kind kind;
    const char* base;
};

TEST(AssetsZipNames, KindAndBaseName) {
    // The folder is cut first and then the last extension: "a/b/c.d.png" gives "c.d", and
    // "x.bin/readme" keeps "readme" although its folder has a dot. The kind is searched for
    // separately in the full name and minds upper and lower case, so "Car.BIN" has none.
    const NameCase cases[] = {
        {"gfx/ui/btnSetting.png", Kind::Picture, "btnSetting"},
        {"gfx/photo.jpg", Kind::Picture, "photo"},
        {"models/MonsterTire.bin", Kind::Model, "MonsterTire"},
        {"a/b/c.d.png", Kind::Picture, "c.d"},
        {"noFolder.png", Kind::Picture, "noFolder"},
        // The kind text may stand anywhere in the name...
        {"gfx/shot.png.old", Kind::Picture, "shot.png"},
        {"x.bin/readme", Kind::Model, "readme"},
        // ... and ".png" wins over ".jpg", which wins over ".bin".
        {"models/tex.bin.png", Kind::Picture, "tex.bin"},
        {"gfx/a.jpg.bin", Kind::Picture, "a.jpg"},
        {"level_config.xml", Kind::None, "level_config"},
        {"models/Car.BIN", Kind::None, "Car"},
        {"gfx/", Kind::None, ""},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.fullName);
        EXPECT_EQ(AssetsZipDispenser::kindOf(c.fullName), c.kind);
        EXPECT_EQ(AssetsZipDispenser::baseName(c.fullName), c.base);
    }
}

class AssetsZipDispenserTest : public LoaderFixture {
protected:
    AssetsZipDispenserTest() {
        // Must come before the signals are connected, because a reset drops the connections made
        // so far.
        AssetsZipDispenser::resetForTests();
        auto& d = AssetsZipDispenser::getDispatcher();
        completeConn = d.complete.scoped([this] {
            ++completes;
            // Looked up inside the signal, since a later look couldn't tell whether the pictures
            // were stored before or after it. Only a zip with both "red" and "sky_side" can make
            // this true.
            storedAtComplete = AssetsZipDispenser::hasTexture("red") && AssetsZipDispenser::hasTexture("sky_side");
        });
        failedConn = d.failed.scoped([this](const std::string& why) { failures.push_back(why); });
    }
    ~AssetsZipDispenserTest() override { AssetsZipDispenser::resetForTests(); }

    // Writes the zip under its bare name and loads it with "assets/" in front. A failed ASSERT
    // here leaves only this helper, not the test that called it.
    void load(const std::vector<Item>& items) {
        writeAsset("gfx.zip", makeZip(items));
        AssetsZipDispenser::loadZip("assets/gfx.zip");
        // Either signal ends the wait, so a failed load shows at once instead of running into the
        // limit; the caller checks which one came.
        ASSERT_TRUE(runUntil([&] { return completes > 0 || !failures.empty(); }));
        runFrames(3); // nothing more may arrive
    }

    // The picture given for a name that can't be shown: 32 by 32 pixels, all 0xFFFF3333, which is
    // opaque with red FF, green 33 and blue 33. Pointer and size are checked first, before a pixel
    // is read.
    static void expectFallback(const plat::ImagePtr& img) {
        ASSERT_NE(img, nullptr);
        ASSERT_EQ(img->width, 32);
        ASSERT_EQ(img->height, 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) ASSERT_EQ(img->argb(x, y), 0xFFFF3333u) << x << "," << y;
    }

    int completes = 0;
    bool storedAtComplete = false;
    std::vector<std::string> failures;
    // Declared last and so destroyed first: the handlers are disconnected before the counters and
    // the list they write to are gone.
    plat::Connection completeConn, failedConn;
};

TEST_F(AssetsZipDispenserTest, StoresPicturesAndModelsByBaseName) {
    const std::string obj = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
    // Two entries share the base name "dup", the model first and the picture later, to show which
    // one remains. The folder entry and the XML file have no kind and must not hold up completion.
    load({
        {"level_config.xml", "<config/>"},
        {"models/", ""},
        {"models/dup.bin", "model bytes"},
        {"models/Car.bin", obj},
        {"gfx/ui/red.png", png(4, 2, 0xFFFF0000)},
        {"gfx/sky/sky_side.png", png(8, 8, 0xFF0000FF)},
        {"gfx/dup.png", png(2, 2, 0xFF00FF00)},
    });
    // One signal for the whole zip, not one for each of its three pictures.
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(failures.empty());
    EXPECT_TRUE(storedAtComplete) << "complete came before the pictures were decoded";

    plat::ImagePtr red = AssetsZipDispenser::getBitmapData("red");
    ASSERT_EQ(red->width, 4);
    // The last pixel of a 4 by 2 picture, so a decode that stopped early would show.
    EXPECT_EQ(red->argb(3, 1), 0xFFFF0000u);
    auto car = AssetsZipDispenser::getModel("Car");
    ASSERT_NE(car, nullptr);
    // Models are handed out as the bytes from the zip, not parsed.
    EXPECT_EQ(std::string(car->begin(), car->end()), obj);

    // A picture replaces a model of the same base name.
    EXPECT_EQ(AssetsZipDispenser::getModel("dup"), nullptr);
    EXPECT_EQ(AssetsZipDispenser::getBitmapData("dup")->argb(0, 0), 0xFF00FF00u);

    EXPECT_FALSE(AssetsZipDispenser::hasTexture("level_config"));
    // Despite its name, hasTexture answers for models too.
    EXPECT_TRUE(AssetsZipDispenser::hasTexture("Car"));
    // "err" is not in the zip: the store adds its fallback picture when a zip's bytes arrive.
    EXPECT_TRUE(AssetsZipDispenser::hasTexture("err"));
    EXPECT_EQ(AssetsZipDispenser::getModel("red"), nullptr);

    // Bitmaps and textures share the stored pixels; neither falls back to "err".
    auto bmp = AssetsZipDispenser::getBitmap("red");
    EXPECT_EQ(bmp->bitmapData(), red);
    EXPECT_TRUE(bmp->smoothing());
    // A missing name still gives a bitmap object, but one without pixels, where getBitmapData
    // would give the fallback.
    EXPECT_EQ(AssetsZipDispenser::getBitmap("missing")->bitmapData(), nullptr);
    EXPECT_EQ(AssetsZipDispenser::get3DTexture("red"), red);
    EXPECT_EQ(AssetsZipDispenser::get3DTexture("missing"), nullptr);
}

TEST_F(AssetsZipDispenserTest, TexturePicturesAreNotKeptDecoded) {
    load({{"gfx/ground.png", png(2, 2, 0xFF00FF00)}});
    // Asked for a 3D texture only, the picture is decoded for each upload and let go after it.
    std::weak_ptr<const plat::Image> first = AssetsZipDispenser::get3DTexture("ground");
    EXPECT_TRUE(first.expired()) << "the store kept the texture's pixels";
    plat::ImagePtr again = AssetsZipDispenser::get3DTexture("ground");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->argb(1, 1), 0xFF00FF00u);
    // A 2D use keeps it, and textures then share those pixels.
    plat::ImagePtr kept = AssetsZipDispenser::getBitmapData("ground");
    EXPECT_EQ(kept->argb(0, 0), 0xFF00FF00u);
    // The same object and not an equal copy: once the picture is kept, both uses share it.
    EXPECT_EQ(AssetsZipDispenser::get3DTexture("ground"), kept);
    EXPECT_EQ(AssetsZipDispenser::getBitmapData("ground"), kept);
}

TEST_F(AssetsZipDispenserTest, LargePicturesStayDecodedOnlyWhileShown) {
    // Wider than the renderer's shared atlas takes: a screen's backdrop, a popup's panel.
    load({{"gfx/panel.png", png(300, 2, 0xFF0000FF)}, {"gfx/sky_side.png", png(300, 300, 0xFF00FF00)},
          {"gfx/sky_top.png", png(300, 300, 0xFFFFFFFF)}});
    // The picture is only 2 pixels high, so a width of 300 alone is enough to count as large.
    plat::ImagePtr shown = AssetsZipDispenser::getBitmapData("panel");
    ASSERT_EQ(shown->width, 300);
    // While someone holds the picture, the store finds that same one again instead of decoding a
    // second.
    EXPECT_EQ(AssetsZipDispenser::getBitmap("panel")->bitmapData(), shown) << "two screens, two copies";
    EXPECT_EQ(AssetsZipDispenser::get3DTexture("panel"), shown);
    std::weak_ptr<const plat::Image> gone = shown;
    // The last owner: the bitmap and the texture asked for above were temporaries and are already
    // gone.
    shown.reset();
    EXPECT_TRUE(gone.expired()) << "the store kept a large picture nobody shows";
    plat::ImagePtr again = AssetsZipDispenser::getBitmapData("panel");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->argb(299, 1), 0xFF0000FFu);
    // A large sky's faces too go once nobody holds them (the 3D view keeps only its texture),
    // and come back whole.
    std::weak_ptr<const plat::Image> side = AssetsZipDispenser::getCubeTexture("sky")[CubeTextureFaces::PosX];
    EXPECT_TRUE(side.expired());
    EXPECT_EQ(AssetsZipDispenser::getCubeTexture("sky")[CubeTextureFaces::PosY]->argb(0, 0), 0xFFFFFFFFu);
}

// The store holds no copy of a local zip's picture files: a large picture let go is read
// again from the zip on the disk, and once that is gone it shows the fallback, while what is
// kept decoded stays.
TEST_F(AssetsZipDispenserTest, LargePicturesComeBackFromTheZipOnTheDisk) {
    load({{"gfx/panel.png", png(300, 2, 0xFF0000FF)}, {"gfx/red.png", png(1, 1, 0xFFFF0000)}});
    // This 2D use leaves the small picture decoded in the store, which is why it can still be
    // shown after the zip is removed.
    ASSERT_EQ(AssetsZipDispenser::getBitmapData("red")->argb(0, 0), 0xFFFF0000u);
    std::weak_ptr<const plat::Image> first = AssetsZipDispenser::getBitmapData("panel");
    EXPECT_TRUE(first.expired());
    // Nobody holds the picture any more, so this call has to read the file again. It must run
    // while the zip is still there.
    EXPECT_EQ(AssetsZipDispenser::getBitmapData("panel")->argb(299, 1), 0xFF0000FFu) << "read from the disk again";
    std::filesystem::remove(std::filesystem::path(dir) / "gfx.zip");
    // With the zip gone, the large picture gives the fallback and not null.
    expectFallback(AssetsZipDispenser::getBitmapData("panel"));
    EXPECT_EQ(AssetsZipDispenser::getBitmapData("red")->argb(0, 0), 0xFFFF0000u);
}

TEST_F(AssetsZipDispenserTest, MissingNamesGiveTheFallback) {
    load({{"gfx/sky_side.png", png(8, 8, 0xFF0000FF)}, {"gfx/red.png", png(1, 1, 0xFFFF0000)}});
    expectFallback(AssetsZipDispenser::getBitmapData("never stored"));
    EXPECT_EQ(AssetsZipDispenser::getModel("never stored"), nullptr);

    // Only the sides are stored: top and bottom show "err".
    CubeTextureFaces cube = AssetsZipDispenser::getCubeTexture("sky");
    plat::ImagePtr side = AssetsZipDispenser::getBitmapData("sky_side");
    // One "_side" picture serves all four upright faces, and they share the same decoded object.
    for (auto f : {CubeTextureFaces::PosX, CubeTextureFaces::NegX, CubeTextureFaces::PosZ, CubeTextureFaces::NegZ})
        EXPECT_EQ(cube[f], side) << f;
    expectFallback(cube[CubeTextureFaces::PosY]);
    expectFallback(cube[CubeTextureFaces::NegY]);
}

TEST_F(AssetsZipDispenserTest, FallbackBeforeAnyZipIsNotStored) {
    expectFallback(AssetsZipDispenser::getBitmapData("anything"));
    // The fallback is handed out without being stored, so asking for a picture before any load
    // doesn't make "err" a known name.
    EXPECT_FALSE(AssetsZipDispenser::hasTexture("err"));
}

TEST_F(AssetsZipDispenserTest, ZipOfOnlyModelsCompletesAtTheEndOfTheWalk) {
    // Written and loaded by hand and not through load(), because the extra handler must be
    // connected before the load starts.
    writeAsset("gfx.zip", makeZip({{"models/A.bin", "a"}, {"models/B.bin", "b"}}));
    bool modelsThere = false;
    auto c = AssetsZipDispenser::getDispatcher().complete.scoped(
        [&] { modelsThere = AssetsZipDispenser::getModel("A") && AssetsZipDispenser::getModel("B"); });
    AssetsZipDispenser::loadZip("assets/gfx.zip");
    // The load's own frame delivers the bytes, and the walk completes in it.
    ASSERT_TRUE(runUntil([&] { return completes > 0; }));
    EXPECT_TRUE(modelsThere);
    runFrames(3);
    EXPECT_EQ(completes, 1);
}

TEST_F(AssetsZipDispenserTest, PictureThatCannotBeDecodedStillCompletes) {
    // One file has a PNG's opening bytes but no picture behind them, and one has no bytes at all.
    // Both must still count as finished, or the signal would never come.
    load({
        {"gfx/broken.png", "\x89PNG\r\n\x1a\n this is not a picture"},
        {"gfx/empty.jpg", ""},
        {"gfx/red.png", png(2, 2, 0xFFFF0000)},
        {"gfx/sky_side.png", png(2, 2, 0xFF0000FF)},
    });
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(failures.empty());
    // A picture that fails to decode leaves no entry under its name, so asking for it gives the
    // fallback like any unknown name.
    EXPECT_FALSE(AssetsZipDispenser::hasTexture("broken"));
    expectFallback(AssetsZipDispenser::getBitmapData("broken"));
    EXPECT_EQ(AssetsZipDispenser::getBitmapData("red")->argb(0, 0), 0xFFFF0000u);
}

TEST_F(AssetsZipDispenserTest, ZipThatCannotBeLoadedOrReadFails) {
    struct Case {
        const char* what;
        const char* path;
        // Null and "" differ: null writes no file, while "" writes a file of zero bytes, which is
        // the last case.
        const char* bytes; // written as assets/bad.zip when set
        bool bytesArrived;
    };
    const Case cases[] = {
        {"missing file", "assets/none.zip", nullptr, false},
        {"path outside the assets", "../gfx.zip", nullptr, false},
        {"not a zip", "assets/bad.zip", "PK\x03\x04 garbage that is no archive", true},
        {"empty file", "assets/bad.zip", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AssetsZipDispenser::resetForTests();
        completes = 0;
        failures.clear();
        // The reset above has dropped the fixture's own connections, so both signals are connected
        // again. If the old ones still stood, each failure would be recorded twice and the count
        // of 1 below would not hold.
        auto fc = AssetsZipDispenser::getDispatcher().failed.scoped([this](const std::string& why) { failures.push_back(why); });
        auto cc = AssetsZipDispenser::getDispatcher().complete.scoped([this] { ++completes; });
        if (c.bytes) writeAsset("bad.zip", c.bytes);
        AssetsZipDispenser::loadZip(c.path);
        ASSERT_TRUE(runUntil([&] { return !failures.empty(); }));
        // A few more frames, in which neither a second failure nor a late completion may come.
        runFrames(3);
        EXPECT_EQ(failures.size(), 1u);
        EXPECT_EQ(completes, 0);
        // The fallback exists once bytes have arrived, even when they are no zip.
        EXPECT_EQ(AssetsZipDispenser::hasTexture("err"), c.bytesArrived);
    }
}

} // namespace
