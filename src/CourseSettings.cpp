#include "CourseSettings.h"

#include "Config.h"
#include "dataDef/LevelData.h"

void CourseSettings::apply(const pugi::xml_document& document) {
    Config::init(document);
    LevelData::init(document);
}

bool CourseSettings::load(const std::string& path, std::string* error) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_file(path.c_str());
    if (!parsed) {
        if (error) *error = path + ": " + parsed.description();
        return false;
    }
    apply(document);
    return true;
}
