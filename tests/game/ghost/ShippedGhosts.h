/*
 * Loads the course settings and ghost runs into the game's global Config, LevelRecords and
 * LevelData state, then reads single courses' checkpoints and goals for tests to check the runs
 * against. load() must succeed before course(), which looks the course up in LevelData. Both
 * return false with a reason in a string rather than failing a test themselves, so the caller
 * decides between skipping and failing.
 */
#pragma once
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "Config.h"
#include "dataDef/LevelData.h"
#include "dataDef/LevelRecords.h"
#include "platform/zip/ZipArchive.h"

// The game's course settings and built-in ghost runs, loaded from the built assets the way
// the game loads them at start-up.
class ShippedGhosts {
public:
    struct Course {
        double startX = 0, startY = 0;                          // the checkpoint of lowest x
        std::vector<std::pair<double, double>> checkpoints;
        double goalX = 0;
        // Zero is a valid goal position, so goalX counts only when this is set.
        bool hasGoal = false;
    };

    static std::string assetsDir() {
        const char* dir = std::getenv("TORVEX_ASSET_DIR");
        // Building a std::string from a null pointer is undefined, so an unset variable becomes
        // "", which load() turns down.
        return dir ? dir : "";
    }
    static std::string sourceDir() {
        const char* dir = std::getenv("TORVEX_SOURCE_DIR");
        return dir ? dir : "";
    }

    // False with *why when the assets are not there to read.
    static bool load(std::string* why) {
        const std::filesystem::path dir = assetsDir();
        if (dir.empty() || !std::filesystem::exists(dir / LevelRecords::FILE_NAME)) {
            *why = "no " + LevelRecords::FILE_NAME + " in \"" + dir.string() + "\"";
            return false;
        }
        // Static, so the parsed tree outlives this call; another load() parses into the same
        // document and invalidates node handles from the earlier one.
        static pugi::xml_document config;
        if (!config.load_file((dir / "level_config.xml").c_str())) {
            *why = "no course settings in " + dir.string();
            return false;
        }
        Config::init(config);
        // The records must be in place before LevelData::init below, which makes the courses'
        // recordings from them.
        if (!LevelRecords::load((dir / LevelRecords::FILE_NAME).string())) {
            *why = LevelRecords::FILE_NAME + " does not read";
            return false;
        }
        LevelData::init(config);
        return true;
    }

    // The course's checkpoints and goal from the object list in its zip.
    static bool course(const std::string& id, Course* out, std::string* why) {
        auto level = LevelData::getLevelByID(id);
        // The comma operator sets the reason first and then returns false.
        if (!level) return *why = "no course " + id, false;
        // Cuts by length alone, so the path must begin with "assets/": "assets/a.zip" becomes the
        // assets folder plus "/a.zip".
        const std::string zipPath = assetsDir() + "/" + level->zipPath.substr(std::string("assets/").size());
        std::ifstream in(zipPath, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto zip = plat::ZipArchive::read(bytes.data(), bytes.size(), why);
        if (!zip) return false;
        const plat::ZipEntry* objects = zip->find(level->objectsPath);
        if (!objects) return *why = "no " + level->objectsPath + " in " + zipPath, false;
        pugi::xml_document doc;
        if (!doc.load_buffer(objects->bytes.data(), objects->bytes.size())) return *why = level->objectsPath + " does not parse", false;
        bool haveStart = false;
        for (pugi::xml_node obj : doc.document_element().children("obj")) {
            const std::string name = obj.child_value("name");
            double x = 0, y = 0;
            // An object without a readable "x,y" pair is skipped; a missing pos reads as "" and
            // gives no two numbers.
            if (std::sscanf(obj.child_value("pos"), "%lf,%lf", &x, &y) != 2) continue;
            if (name.rfind("checkp", 0) == 0) {
                // Appends without clearing, so the caller passes a fresh Course.
                out->checkpoints.emplace_back(x, y);
                // haveStart lets the first checkpoint replace the default 0, which would otherwise
                // beat every positive x: 300, 120, 500 gives 120. On equal x the earlier one
                // stays.
                if (!haveStart || x < out->startX) out->startX = x, out->startY = y, haveStart = true;
            } else if (name.rfind("goal", 0) == 0) {
                // With several goals the last in the list counts.
                out->goalX = x;
                out->hasGoal = true;
            }
        }
        if (!haveStart || !out->hasGoal) return *why = id + " has no start checkpoint or no goal", false;
        return true;
    }
};

