// asset-sheet OUT.png [--assets DIR]
// Draws every picture of DIR/gfx.zip with its name and size, and every model ("models/*.bin",
// OBJ text) rendered from the side with its texture, so the art can be reviewed at a glance.
#include "ContactSheet.h"
#include "ModelRaster.h"

#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace {

// Drops the folder and the last extension: "models/Barrel.bin" gives "Barrel". Entries that differ
// just in folder or extension therefore end up with the same name.
std::string baseName(const std::string& entry) {
    size_t slash = entry.rfind('/');
    std::string b = slash == std::string::npos ? entry : entry.substr(slash + 1);
    size_t dot = b.rfind('.');
    return dot == std::string::npos ? b : b.substr(0, dot);
}

bool endsWith(const std::string& s, const std::string& suffix) {
    // The size test comes first because the subtraction is unsigned and would wrap for a string
    // shorter than the suffix.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The texture each model wears in the game (one representative where it depends on the environment).
const std::map<std::string, std::string> kModelTexture = {
    {"Barrel", "barrel"},
    {"ObstacleTire", "d_props1"},
    {"Roller", "roller"},
    {"ObstacleContainer", "container_desert"},
    {"FinishSign", "finish_sign"},
    {"ObstacleBoard", "obstacle_board"},
    {"SnowGroomer", "snow_groomer"},
    {"SnowGroomerSmashed", "snow_groomer"},
    {"ObstacleBoat", "b_props1"},
    {"ObstacleBoatSmashed", "b_props1"},
    {"ObstacleTelephoneBooth", "telephonebooth_obstacle"},
    {"ObstacleTelephoneBoothSmashed", "telephonebooth_obstacle"},
    {"ObstacleCylinder", "cylinder_log"},
    {"ObstacleCar", "obstacle_car_red"},
    {"ObstacleCarSmashed", "obstacle_car_blue"},
    {"MonsterTire", "brovik_tire_fast_fire"},
    {"MonsterChassi", "brovik_chassi_fast_fire"},
    {"MonsterBeetleChassi", "beetle_chassi_blue_squid"},
};

// Looks for "assets" beside the folder that holds the program: /x/bin/asset-sheet gives /x/assets.
// If the path cannot be resolved, the error goes into ec and the result is plain "assets",
// relative to the working directory.
std::string defaultAssets(const char* argv0) {
    std::error_code ec;
    auto exe = std::filesystem::weakly_canonical(std::filesystem::path(argv0), ec);
    return (exe.parent_path().parent_path() / "assets").string();
}

} // namespace

// Exits with 2 for wrong arguments and 1 when the archive cannot be read, the sheet cannot be
// saved or some item failed to decode. In that last case the sheet is still written, with the
// failed items labelled.
int main(int argc, char** argv) {
    std::string out, assets = defaultAssets(argv[0]);
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h")
            return std::printf("usage: asset-sheet OUT.png [--assets DIR]\n"), 0;
        // "--assets" as the last word has no value and falls through to the usage error, as do
        // unknown "--" options and a second output name.
        if (a == "--assets" && i + 1 < argc)
            assets = argv[++i];
        else if (out.empty() && a.rfind("--", 0) != 0)
            out = a;
        else {
            std::fprintf(stderr, "usage: asset-sheet OUT.png [--assets DIR]\n");
            return 2;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: asset-sheet OUT.png [--assets DIR]\n");
        return 2;
    }
    std::string zipPath = assets + "/gfx.zip";
    int err = 0;
    zip_t* z = zip_open(zipPath.c_str(), ZIP_RDONLY, &err);
    if (!z) {
        std::fprintf(stderr, "asset-sheet: cannot open %s\n", zipPath.c_str());
        return 1;
    }
    // An archive entry read whole into memory, so the zip can be closed before decoding starts.
    struct Entry {
        std::string name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Entry> pictures, models;
    zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        if (zip_stat_index(z, i, 0, &st) != 0) continue;
        std::string name = st.name;
        bool pic = endsWith(name, ".png") || endsWith(name, ".jpg");
        bool model = endsWith(name, ".bin");
        if (!pic && !model) continue;
        Entry e{name, std::vector<uint8_t>(st.size)};
        zip_file_t* f = zip_fopen_index(z, i, 0);
        // A short read counts as a failure and ends the run, unlike a picture that does not
        // decode, which merely gets a caption saying so.
        if (!f || zip_fread(f, e.bytes.data(), st.size) != zip_int64_t(st.size)) {
            std::fprintf(stderr, "asset-sheet: cannot read %s\n", name.c_str());
            if (f) zip_fclose(f);
            zip_close(z);
            return 1;
        }
        zip_fclose(f);
        (pic ? pictures : models).push_back(std::move(e));
    }
    zip_close(z);

    ContactSheet sheet;
    // Pictures by base name, for the models to find their textures. It must be filled completely
    // before the model loop, whatever the order of entries in the archive.
    std::map<std::string, RgbaImage> decoded;
    int failures = 0;
    for (const Entry& e : pictures) {
        int w = 0, h = 0, ch = 0;
        // The final 4 asks for RGBA whatever the file holds, which is why the size below is w * h
        // * 4 and ch is not used.
        unsigned char* px = stbi_load_from_memory(e.bytes.data(), int(e.bytes.size()), &w, &h, &ch, 4);
        RgbaImage img;
        std::string caption;
        if (px) {
            img.w = w;
            img.h = h;
            img.px.assign(px, px + size_t(w) * h * 4);
            stbi_image_free(px);
            caption = std::to_string(w) + " x " + std::to_string(h);
        } else {
            caption = "does not decode";
            ++failures;
        }
        // Copies the picture before the next line moves it away. One that failed to decode is
        // stored with width 0, which the renderer treats as no texture.
        decoded[baseName(e.name)] = img;
        sheet.add(baseName(e.name), caption, std::move(img));
    }
    for (const Entry& e : models) {
        std::string name = baseName(e.name);
        ModelRaster raster;
        std::string caption;
        RgbaImage img;
        if (raster.parse(std::string(e.bytes.begin(), e.bytes.end()))) {
            auto t = kModelTexture.find(name);
            const RgbaImage* tex = nullptr;
            // A model without a listed texture, or whose texture is not in the archive, is drawn
            // in plain grey. The pointer stays good because the map no longer changes in this
            // loop.
            if (t != kModelTexture.end() && decoded.count(t->second)) tex = &decoded[t->second];
            // The same size as a cell of the contact sheet, so the render is placed there without
            // scaling.
            img = raster.render(180, 180, tex);
            double ext[3];
            raster.extents(ext);
            char buf[96];
            std::snprintf(buf, sizeof buf, "%zu tris, %.0f x %.0f x %.0f", raster.triangles(), ext[0], ext[1], ext[2]);
            caption = buf;
        } else {
            caption = "no faces";
            ++failures;
        }
        // A model without faces arrives here with an empty image and still gets its labelled cell.
        sheet.add(name, caption, std::move(img));
    }
    try {
        sheet.save(out);
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "asset-sheet: %s\n", ex.what());
        return 1;
    }
    std::printf("asset-sheet: %zu pictures, %zu models -> %s\n", pictures.size(), models.size(), out.c_str());
    return failures ? 1 : 0;
}
