/*
 * Checks that font page textures are shared per font object and made on demand. The fixture starts
 * a headless application, then writes a white page image and a font description beside it into a
 * temporary folder. The test loads its fonts from there through load() and asks for textures by
 * font and page index.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/core/Application.h"
#include "platform/hud/FontPageTextures.h"
#include "platform/image/ImageCodec.h"
#include "platform/text/BitmapFont.h"
#include "TempDir.h"

using namespace plat;

namespace {

// A loaded font of one 16x8 page, in a folder of its own.
class FontPageTexturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Options o;
        o.headless = true;
        o.width = 32;
        o.height = 32;
        app = std::make_unique<Application>(o);
        std::string error;
        ASSERT_TRUE(app->init(&error)) << error;
        ASSERT_FALSE(temp.path().empty());
        dir = temp.path();
        ASSERT_TRUE(ImageCodec::writePng(Image(16, 8, 0xFFFFFFFF), (dir / "page_0.png").string(), &error)) << error;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before load() reads it.
        std::ofstream(dir / "face.fnt") << R"(<font><info face="Pages" size="8"/><common lineHeight="8" base="7" pages="1"/>
<pages><page id="0" file="page_0.png"/></pages>
<chars><char id="49" x="0" y="0" width="6" height="8" xadvance="7"/></chars></font>)";
    }
    // ASSERT macros need a void function, so a failed load is only recorded here and the caller
    // must check the pointer.
    std::shared_ptr<const BitmapFont> load() {
        std::string error;
        auto font = BitmapFont::load((dir / "face.fnt").string(), &error);
        EXPECT_TRUE(font) << error;
        return font;
    }

    std::unique_ptr<Application> app;
    TempDir temp{"font-pages"};
    std::filesystem::path dir;
};

TEST_F(FontPageTexturesTest, TextFieldsInOneFontShareEachPageTextureWhileOneHoldsIt) {
    auto font = load();
    ASSERT_TRUE(font);
    TexturePtr first = FontPageTextures::get(font, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width(), 16);
    EXPECT_EQ(FontPageTextures::get(font, 0), first);
    EXPECT_EQ(FontPageTextures::get(font, 1), nullptr);
    EXPECT_EQ(FontPageTextures::get(nullptr, 0), nullptr);
    // Another font of the same files has textures of its own.
    auto other = load();
    ASSERT_TRUE(other);
    // first is still held, so a new texture cannot have taken its address.
    EXPECT_NE(FontPageTextures::get(other, 0), first);
    // Once nobody holds a page's texture, it is made again from the font's file.
    first.reset();
    TexturePtr again = FontPageTextures::get(font, 0);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->height(), 8);
}

} // namespace
