#pragma once
#include <string>

#include <pugixml.hpp>

// The course settings file ("level_config.xml"): its config section tunes `Config` and its
// level elements make the course catalogue of `LevelData`. The game loads it through its
// loaders; the headless programs read it straight from the assets folder.
class CourseSettings {
public:
    // Applies a parsed file: the tuning values, then the catalogue.
    static void apply(const pugi::xml_document& document);
    // Reads, parses and applies the file at path. False with *error when it cannot be read
    // or does not parse; nothing is applied then.
    static bool load(const std::string& path, std::string* error);
};
