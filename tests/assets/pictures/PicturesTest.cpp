// The built pictures against what the game relies on: every listed name is in gfx.zip and nothing
// else is, every picture decodes with the size its users assume, repeated textures tile, sprites
// have clear backgrounds, and the HUD font and start picture load.
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <zip.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "TempDir.h"

namespace fs = std::filesystem;

namespace {

// An unset variable and an empty one both come back as an empty string; building a std::string
// from the null pointer that getenv returns would be undefined. Tests that cannot run without a
// value assert on it themselves.
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// A file that cannot be opened yields an empty set, not an error, so a caller for whom that
// matters has to check for it. Order and repeated names are lost in the set.
std::set<std::string> readNames(const fs::path& path) {
    std::set<std::string> names;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        // Whitespace is dropped anywhere in the line, including the carriage return of a CRLF
        // file, so "hand \r" is stored as "hand" and a blank line ends up empty and is skipped.
        // Taking the character as unsigned char matters: isspace is undefined for negative values,
        // which plain char can give for bytes above 127.
        line.erase(std::remove_if(line.begin(), line.end(), [](unsigned char c) { return std::isspace(c); }),
                   line.end());
        if (!line.empty()) names.insert(line);
    }
    return names;
}

std::string join(const std::set<std::string>& s) {
    std::string out;
    for (const auto& n : s) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// Names in a that are not in b. set_difference needs both inputs sorted alike, which std::set
// guarantees. The order of arguments carries the meaning: with {x, y} and {y, z} the result is
// {x}, and swapped it is {z}.
std::set<std::string> minus(const std::set<std::string>& a, const std::set<std::string>& b) {
    std::set<std::string> out;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::inserter(out, out.end()));
    return out;
}

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> px; // RGBA
    // Pixels lie row by row, four bytes each: in a picture 256 wide, at(2, 1) starts at byte (256
    // + 2) * 4 = 1032. Nothing is range-checked, so x must stay below w and y below h, and a
    // picture without pixels has no valid position at all.
    const unsigned char* at(int x, int y) const { return &px[(size_t(y) * w + x) * 4]; }
};

bool decode(const std::vector<unsigned char>& bytes, Picture* out) {
    int ch = 0;
    // The final 4 makes stb_image deliver RGBA whatever the file holds, so a JPEG arrives with
    // alpha 255 and all later code can step by four bytes. The file's own channel count goes to
    // ch, which is not used further.
    unsigned char* p = stbi_load_from_memory(bytes.data(), int(bytes.size()), &out->w, &out->h, &ch, 4);
    if (!p) return false;
    // The pixels are copied into the vector so that stb_image's buffer can be freed right away and
    // the Picture owns its data.
    out->px.assign(p, p + size_t(out->w) * out->h * 4);
    stbi_image_free(p);
    return true;
}

// A power of two has one bit set, so v & (v - 1) clears it to zero: 8 & 7 is 0, but 12 & 11 is 8.
// Zero would pass that test too, hence the v > 0.
bool powerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

// Mean colour difference between two columns (or rows) of a picture.
double lineDiff(const Picture& p, int a, int b, bool columns) {
    double sum = 0;
    int n = columns ? p.h : p.w;
    for (int i = 0; i < n; ++i) {
        const unsigned char* x = columns ? p.at(a, i) : p.at(i, a);
        const unsigned char* y = columns ? p.at(b, i) : p.at(i, b);
        for (int c = 0; c < 3; ++c) sum += std::abs(int(x[c]) - int(y[c]));
    }
    // Dividing by three channels for each of the n pixels keeps the result on the 0 to 255 scale
    // for any picture size: two lines that differ by 6 in red alone give 2. Alpha takes no part.
    return sum / (n * 3.0);
}

// The wrap-around seam of a tiling picture is no rougher than its neighbouring lines inside.
double seamRatio(const Picture& p, bool columns) {
    int n = columns ? p.w : p.h;
    double inside = 0;
    // A picture of n lines has n - 1 neighbouring pairs, which is also the divisor below, so n
    // must be at least 2.
    for (int i = 0; i + 1 < n; ++i) inside += lineDiff(p, i, i + 1, columns);
    inside /= (n - 1);
    // The last line meets the first when the picture repeats, so their difference is the seam. The
    // floor of 0.5 keeps very smooth pictures from failing over a tiny step: with an inside mean
    // of 0.1 and a seam of 1 the ratio is 2, not 10.
    return lineDiff(p, n - 1, 0, columns) / std::max(inside, 0.5);
}

// The shared zip, read once for all tests.
class GfxZip : public ::testing::Test {
protected:
    // GoogleTest calls this once, before the first test of the suite. The entries are copied into
    // memory here, so the tests work without the archive being open.
    static void SetUpTestSuite() {
        std::string path = env("TORVEX_ASSET_DIR") + "/gfx.zip";
        int err = 0;
        zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &err);
        ASSERT_NE(z, nullptr) << "cannot open " << path;
        zip_int64_t n = zip_get_num_entries(z, 0);
        for (zip_int64_t i = 0; i < n; ++i) {
            zip_stat_t st;
            // The stat supplies the entry's name and its uncompressed size, which has to be known
            // before the buffer is allocated.
            ASSERT_EQ(zip_stat_index(z, i, 0, &st), 0);
            std::vector<unsigned char> bytes(st.size);
            zip_file_t* f = zip_fopen_index(z, i, 0);
            ASSERT_NE(f, nullptr);
            // zip_fread returns the bytes it delivered or -1, so this comparison catches a short
            // read as well as an error.
            ASSERT_EQ(zip_fread(f, bytes.data(), st.size), zip_int64_t(st.size)) << st.name;
            zip_fclose(f);
            // st.name points into memory of the open archive; the map key is a std::string copy,
            // so it stays valid after zip_close.
            entries()[st.name] = std::move(bytes);
        }
        zip_close(z);
    }

    // A function-local static gives the static set-up function and the tests one shared map,
    // created on first use. Keys are full paths inside the zip, such as gfx/hand.png.
    static std::map<std::string, std::vector<unsigned char>>& entries() {
        static std::map<std::string, std::vector<unsigned char>> e;
        return e;
    }

    // Looks for the PNG first and the JPEG second. A missing name records a non-fatal failure and
    // returns a picture still at 0 x 0; ASSERT macros cannot be used here because the function
    // returns a value. Tests that go on to read pixels skip a picture whose width is 0, so one bad
    // name neither stops the others nor indexes an empty vector.
    static Picture picture(const std::string& name) {
        Picture p;
        auto it = entries().find("gfx/" + name + ".png");
        if (it == entries().end()) it = entries().find("gfx/" + name + ".jpg");
        if (it == entries().end()) {
            ADD_FAILURE() << name << " is not in gfx.zip";
        } else if (!decode(it->second, &p)) {
            ADD_FAILURE() << name << " does not decode";
        }
        return p;
    }
};

TEST_F(GfxZip, HoldsExactlyTheListedPicturesAndModels) {
    fs::path src = env("TORVEX_SOURCE_DIR");
    std::set<std::string> wantPictures = readNames(src / "tools/pictures/names.txt");
    std::set<std::string> wantModels = readNames(src / "tools/models/names.txt");
    // An unreadable list would look like an empty one, so the test stops here with a clear cause
    // instead of reporting every picture as unlisted.
    ASSERT_FALSE(wantPictures.empty());
    std::set<std::string> pictures, models;
    for (const auto& [name, bytes] : entries()) {
        fs::path p(name);
        std::string ext = p.extension().string();
        // rfind with position 0 can match only at the start, which makes it a prefix test. Only
        // the stem is kept, so gfx/hand.png and gfx/hand.jpg both satisfy the listed name "hand".
        if (name.rfind("gfx/", 0) == 0 && (ext == ".png" || ext == ".jpg")) pictures.insert(p.stem().string());
        if (name.rfind("models/", 0) == 0 && ext == ".bin") models.insert(p.stem().string());
    }
    // Each comparison runs in both directions with EXPECT, so a single run reports missing and
    // unlisted names together.
    EXPECT_TRUE(minus(wantPictures, pictures).empty()) << "missing pictures: " << join(minus(wantPictures, pictures));
    EXPECT_TRUE(minus(pictures, wantPictures).empty()) << "unlisted pictures: " << join(minus(pictures, wantPictures));
    EXPECT_TRUE(minus(wantModels, models).empty()) << "missing models: " << join(minus(wantModels, models));
    EXPECT_TRUE(minus(models, wantModels).empty()) << "unlisted models: " << join(minus(models, wantModels));
}

TEST_F(GfxZip, NoTwoEntriesShareABaseName) {
    // The store keys everything by base name; a second entry would silently replace the first.
    std::map<std::string, std::string> seen;
    for (const auto& [name, bytes] : entries()) {
        fs::path p(name);
        std::string ext = p.extension().string();
        if (ext != ".png" && ext != ".jpg" && ext != ".bin") continue;
        // emplace leaves an existing entry alone: when the stem is taken, fresh is false and it
        // points at the earlier path, which the message then names. Folder and extension are not
        // part of the key, so gfx/rock.png and models/rock.bin would clash.
        auto [it, fresh] = seen.emplace(p.stem().string(), name);
        EXPECT_TRUE(fresh) << name << " and " << it->second << " share a base name";
    }
}

TEST_F(GfxZip, EveryPictureDecodesAndIsNoFlatBlock) {
    for (const auto& name : readNames(fs::path(env("TORVEX_SOURCE_DIR")) / "tools/pictures/names.txt")) {
        Picture p = picture(name);
        if (p.w == 0) continue;
        // A picture of one flat colour is a failed or empty drawing.
        std::set<uint32_t> colours;
        // Looks at every seventh pixel and stops at the eighth distinct value, so a colourful
        // picture is settled after a few samples. The step is a multiple of 4, which keeps i on a
        // red byte and i + 3 inside the vector. Alpha is part of the value, so differing
        // transparency counts as differing colour.
        for (size_t i = 0; i < p.px.size() && colours.size() < 8; i += 4 * 7)
            colours.insert(uint32_t(p.px[i]) << 24 | p.px[i + 1] << 16 | p.px[i + 2] << 8 | p.px[i + 3]);
        EXPECT_GE(colours.size(), 8u) << name << " is (nearly) one flat colour";
    }
}

TEST_F(GfxZip, TexturesAreSquarePowersOfTwo) {
    // Material and object textures repeat on meshes and sky boxes make cube faces: 256 or 512 square.
    const char* names[] = {
        "checker", "checker2", "desert_sand", "desert_house", "d_props1", "container_desert", "container_city",
        "container_arctic", "container", "metal_plate", "planks", "transparent_a", "boxes", "bridge",
        "sand_texture", "tropic_grass", "palm_tree", "b_props1", "rock", "city_road", "city_building",
        "city_building2", "city_props", "snow", "ice", "arctic_rock", "arctic_house", "a_props1",
        "breakable_wall", "barrel", "roller", "finish_sign", "obstacle_board", "snow_groomer",
        "telephonebooth_obstacle", "cylinder_pipe", "cylinder_log", "obstacle_car_red", "obstacle_car_blue",
        "water_texture", "water_normals_new", "brovik_chassi_fast_fire", "brovik_tire_fast_fire",
        "beetle_chassi_blue_squid", "beetle_tire_blue_squid"};
    // No guard for a missing picture is needed here: only sizes are compared, and 0 x 0 fails the
    // width check.
    for (const char* name : names) {
        Picture p = picture(name);
        EXPECT_EQ(p.w, p.h) << name;
        EXPECT_TRUE(p.w == 256 || p.w == 512) << name << " is " << p.w << " x " << p.h;
    }
    // The skies seen behind a course are 512 a side; the one only ever seen reflected is 256.
    const std::pair<const char*, int> skies[] = {
        {"desert_sky", 512}, {"tropic_sky", 512}, {"city_sky", 512}, {"arctic_sky", 512}, {"tropic_water_sky", 256}};
    for (const auto& [sky, side] : skies)
        for (const char* face : {"_side", "_top"}) {
            Picture p = picture(std::string(sky) + face);
            EXPECT_TRUE(p.w == side && p.h == side) << sky << face << " is " << p.w << " x " << p.h;
        }
}

TEST_F(GfxZip, FrameStripsHoldAFrameInEveryCell) {
    // Sprites cut the strip into equal square frames left to right; an empty frame would blink.
    struct Strip {
        const char* name;
        int frames;
        int used; // frames the game shows
    } strips[] = {{"dust_sheet", 4, 4}, {"snow_sheet", 4, 4}, {"jxr_explosion_all", 16, 14}};
    for (const Strip& s : strips) {
        Picture p = picture(s.name);
        if (p.w == 0) continue;
        // Square cells mean the strip is as many times wider than high as it has frames, for
        // example 512 x 128 for four. The cell width fw below relies on this division coming out
        // even.
        EXPECT_EQ(p.w, p.h * s.frames) << s.name;
        EXPECT_TRUE(powerOfTwo(p.w) && powerOfTwo(p.h)) << s.name;
        int fw = p.w / s.frames;
        // Only the frames that are shown get checked; in jxr_explosion_all the last two of 16
        // cells may be empty.
        for (int f = 0; f < s.used; ++f) {
            int visible = 0;
            for (int y = 0; y < p.h; ++y)
                for (int x = f * fw; x < (f + 1) * fw; ++x) visible += p.at(x, y)[3] > 16;
            // More than a fiftieth of the cell must have alpha above 16: in a 128 x 128 cell that
            // is over 16384 / 50 = 327 pixels.
            EXPECT_GT(visible, fw * p.h / 50) << s.name << " frame " << f << " is empty";
            // The frame's border stays clear so neighbouring frames never bleed in.
            int touching = 0;
            // Tests just the first and last column of the cell, because the frames adjoin only
            // sideways. Each row adds at most one to the count, and alpha below 8 passes as clear.
            for (int y = 0; y < p.h; ++y) touching += p.at(f * fw, y)[3] >= 8 || p.at((f + 1) * fw - 1, y)[3] >= 8;
            EXPECT_EQ(touching, 0) << s.name << " frame " << f << " reaches the edge of its cell";
        }
    }
}

TEST_F(GfxZip, RepeatedSurfacesTileWithoutSeams) {
    const char* names[] = {"desert_sand", "sand_texture", "tropic_grass", "snow", "ice", "rock", "arctic_rock",
                           "metal_plate", "water_texture", "water_normals_new", "common_bg"};
    for (const char* name : names) {
        Picture p = picture(name);
        if (p.w == 0) continue;
        // With true the last column is compared with the first, with false the last row with the
        // first. The limit lets the seam be up to three times as rough as the average step inside.
        EXPECT_LT(seamRatio(p, true), 3.0) << name << " shows a seam where it repeats sideways";
        EXPECT_LT(seamRatio(p, false), 3.0) << name << " shows a seam where it repeats vertically";
    }
}

TEST_F(GfxZip, SkyBoxFacesMeetWithoutSeams) {
    // The four walls show one side picture, so it must wrap sideways; the top must match the walls'
    // upper edge all round.
    for (const char* sky : {"desert_sky", "tropic_sky", "city_sky", "arctic_sky", "tropic_water_sky"}) {
        Picture side = picture(std::string(sky) + "_side"), top = picture(std::string(sky) + "_top");
        if (side.w == 0 || top.w == 0) continue;
        EXPECT_LT(seamRatio(side, true), 3.0) << sky << " walls show a seam at the corners";
        double worst = 0;
        // One index walks all four edges of the top, which therefore has to be square, against the
        // first row of the wall. The largest single channel difference counts, not a mean, so one
        // stray pixel off by 12 is enough to fail. The modulo keeps the wall column in range if
        // the top is wider.
        for (int i = 0; i < top.w; ++i)
            for (const unsigned char* t : {top.at(i, 0), top.at(i, top.h - 1), top.at(0, i), top.at(top.w - 1, i)})
                for (int c = 0; c < 3; ++c) worst = std::max(worst, std::fabs(double(t[c]) - side.at(i % side.w, 0)[c]));
        EXPECT_LT(worst, 12) << sky << " top does not match the walls' upper edge";
    }
}

TEST_F(GfxZip, SpritesAndOverlaysHaveClearBackgrounds) {
    // Billboards, HUD pictures and buttons are drawn over the scene: their corners must be clear.
    const char* names[] = {"pickup", "snow_particle", "hand", "go", "score_popup", "btnControll_U", "btnControll_D",
                           "btnRight", "btnLeft", "btnPause", "btnReset", "btnClose", "btnStart", "medal_g",
                           "medal_none", "large_arrow2d", "arrow_u", "render_fast_fire", "logo_rend", "km_h"};
    for (const char* name : names) {
        Picture p = picture(name);
        if (p.w == 0) continue;
        // The first pair is spelled out because the element type of the list is deduced from it;
        // the bare braces after it could not supply one.
        for (auto [x, y] : {std::pair{0, 0}, {p.w - 1, 0}, {0, p.h - 1}, {p.w - 1, p.h - 1}})
            EXPECT_EQ(p.at(x, y)[3], 0) << name << " corner " << x << "," << y << " is not clear";
    }
    // The railing is alpha-tested at 0.5: it needs both solid wood and see-through gaps.
    Picture rail = picture("transparent_a");
    if (rail.w) {
        size_t clear = 0;
        // Starting at 3 and stepping by 4 visits the alpha bytes alone. A value below 128 is under
        // half of 255, so the pixel falls on the see-through side of the 0.5 test.
        for (size_t i = 3; i < rail.px.size(); i += 4) clear += rail.px[i] < 128;
        double share = double(clear) / (rail.px.size() / 4);
        EXPECT_GT(share, 0.2) << "transparent_a has too few gaps";
        EXPECT_LT(share, 0.9) << "transparent_a has too little railing";
    }
}

TEST(HudFont, DescriptorNamesTheFaceAndDrawnDigits) {
    fs::path dir = fs::path(env("TORVEX_ASSET_DIR")) / "fonts";
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((dir / "hud.fnt").c_str())) << "hud.fnt does not parse";
    // pugixml returns empty handles for absent nodes and attributes, whose text is "" and whose
    // number is 0, so a gap in the descriptor fails the checks below without crashing.
    pugi::xml_node font = doc.child("font");
    EXPECT_STREQ(font.child("info").attribute("face").value(), "Eras Bold ITC");
    EXPECT_GE(font.child("info").attribute("size").as_int(), 150);
    pugi::xml_node common = font.child("common");
    std::string pageFile = font.child("pages").child("page").attribute("file").value();
    ASSERT_FALSE(pageFile.empty());
    Picture page;
    std::ifstream in(dir / pageFile, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An unopened page file gives no bytes and fails here. It must be fatal, as the glyph loop
    // reads pixels from the page.
    ASSERT_TRUE(decode(bytes, &page)) << pageFile << " does not decode";
    EXPECT_EQ(page.w, common.attribute("scaleW").as_int());
    EXPECT_EQ(page.h, common.attribute("scaleH").as_int());

    std::map<int, pugi::xml_node> chars;
    for (pugi::xml_node c : font.child("chars").children("char")) chars[c.attribute("id").as_int()] = c;
    // The map keeps one node per id, so a repeated id makes it smaller than the declared count
    // even if the number of elements matches.
    EXPECT_EQ(font.child("chars").attribute("count").as_int(), int(chars.size()));
    // Glyph ids are character codes, so the literals convert directly: '0' looks up id 48.
    for (int id : {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', ':', 'L'}) {
        ASSERT_TRUE(chars.count(id)) << "no glyph for '" << char(id) << "'";
        pugi::xml_node c = chars[id];
        int x = c.attribute("x").as_int(), y = c.attribute("y").as_int();
        int w = c.attribute("width").as_int(), h = c.attribute("height").as_int();
        EXPECT_GT(c.attribute("xadvance").as_int(), 0) << char(id);
        // Fatal because the pixel loop below trusts this rectangle and would read outside the
        // page. Edges may touch the border: x + w may equal the page width.
        ASSERT_TRUE(x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= page.w && y + h <= page.h)
            << "glyph '" << char(id) << "' lies outside the page";
        if (id != ':') {
            EXPECT_GE(h, 100) << "glyph '" << char(id) << "' is too small to stay sharp";
        }
        int white = 0;
        for (int yy = y; yy < y + h; ++yy)
            for (int xx = x; xx < x + w; ++xx) {
                const unsigned char* p = page.at(xx, yy);
                // White means opaque and bright in all three channels, so dark or half-transparent
                // pixels do not count. More than a twentieth of the box is required, over 500
                // pixels for 100 x 100.
                white += p[3] > 200 && p[0] > 200 && p[1] > 200 && p[2] > 200;
            }
        EXPECT_GT(white, w * h / 20) << "glyph '" << char(id) << "' has no white fill on the page";
    }
}

TEST(StartPicture, DecodesAtTheDesignSize) {
    fs::path path = fs::path(env("TORVEX_ASSET_DIR")) / "start.jpg";
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Picture p;
    ASSERT_TRUE(decode(bytes, &p)) << path << " does not decode";
    // These are lower bounds only; a larger picture such as 1600 x 960 passes as long as the ratio
    // check below holds.
    EXPECT_GE(p.w, 800);
    EXPECT_GE(p.h, 480);
    // Stretched over an 800 x 480 stage it should keep its proportions.
    EXPECT_NEAR(double(p.w) / p.h, 800.0 / 480.0, 0.01);
}

TEST(PictureGenerator, SameSourcesGiveTheSameBytes) {
    std::string tool = env("PICTURE_TOOL");
    ASSERT_FALSE(tool.empty());
    TempDir temp("pictures");
    ASSERT_FALSE(temp.path().empty());
    const fs::path base = temp.path();
    std::vector<std::string> runs;
    for (int i = 0; i < 2; ++i) {
        fs::path dir = base / std::to_string(i);
        fs::create_directories(dir);
        // The quotes keep a path with spaces in one argument. The names after the folder are the
        // two pictures whose files are read back below.
        std::string cmd = "\"" + tool + "\" \"" + dir.string() + "\" dust_sheet powerup_trail";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        std::string all;
        for (const char* n : {"dust_sheet.png", "powerup_trail.png"}) {
            std::ifstream in(dir / n, std::ios::binary);
            all += std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }
        runs.push_back(all);
    }
    // Two runs that wrote nothing would compare equal, so the output must also be non-empty.
    EXPECT_FALSE(runs[0].empty());
    EXPECT_EQ(runs[0], runs[1]);
}

TEST(PictureGenerator, RefusesAnUnknownName) {
    std::string tool = env("PICTURE_TOOL");
    ASSERT_FALSE(tool.empty());
    TempDir temp("pictures-unknown");
    ASSERT_FALSE(temp.path().empty());
    const fs::path dir = temp.path();
    // The expected error message is sent to /dev/null to keep it out of the test log; the
    // redirection is POSIX shell syntax.
    std::string cmd = "\"" + tool + "\" \"" + dir.string() + "\" no_such_picture 2>/dev/null";
    EXPECT_NE(std::system(cmd.c_str()), 0);
    EXPECT_FALSE(fs::exists(dir / "no_such_picture.png"));
}

} // namespace
