#pragma once
#include <pugixml.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dataDef/MedalData.h"

// One course of the course settings file, and the class-wide catalogue.
class LevelData {
public:
    static inline const std::string ENV_DESERT = "desert";
    static inline const std::string ENV_CITY = "city";
    static inline const std::string ENV_ARCTIC = "arctic";
    static inline const std::string ENV_TROPICAL = "tropical";
    static constexpr int NUM_PLANNED_LEVELS = 18;
    static constexpr double DEFAULT_FAR_CLIP = 1500;
    static constexpr double MAX_FAR_CLIP = 1000000;

    using Recording = std::shared_ptr<const std::vector<int>>;

    // One course from its `level` element and its position in the file.
    LevelData(const pugi::xml_node& element, int index);
    LevelData() = default;

    std::string id;
    int index = 0;
    std::string description;
    MedalData medalGold{MedalData::G, 0, ""};
    MedalData medalSilver{MedalData::S, 0, ""};
    MedalData medalBronze{MedalData::B, 0, ""};
    std::string environment;
    std::string skyboxID;
    unsigned int fogColor = 0;
    double farClip = DEFAULT_FAR_CLIP;
    std::vector<std::string> materialGroups; // mesh paths, one per material group, in file order
    std::string staticsPath;
    std::string objectsPath;
    std::string zipPath;

    // The text after the first "_gfx_" up to, not including, the last four characters:
    // a material-group path gives back the group's name.
    static std::string getIDFromPath(const std::string& path);

    // --- the catalogue ---
    // Builds the catalogue from the document's `level` children and converts the built-in
    // recorded runs.
    static void init(const pugi::xml_document& document);
    // The course at that position; null outside the catalogue.
    static std::shared_ptr<LevelData> getLevel(int index);
    // The first course with that identifier, in file order; null when none.
    static std::shared_ptr<LevelData> getLevelByID(const std::string& id);
    static int getNumLevels();
    // The built-in recorded run of that course; null when it has none.
    static Recording getBundledRecording(const std::string& id);

    // The course to be played next (null until a course is chosen).
    static inline std::shared_ptr<LevelData> selectedLevel;

    // Empties the catalogue, the recorded runs and the selection.
    static void resetForTests();

private:
    static std::vector<std::shared_ptr<LevelData>>& catalogue();
    static std::map<std::string, Recording>& recordings();
};
