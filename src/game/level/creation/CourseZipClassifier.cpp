#include "game/level/creation/CourseZipClassifier.h"

#include "dataDef/LevelData.h"

std::optional<std::string> CourseZipClassifier::idFor(const std::string& name) {
    if (name.ends_with("_statics.obj")) return STATICS;
    if (name.ends_with("_objs.xml")) return OBJECTS;
    if (name.ends_with(".obj")) {
        std::string id = LevelData::getIDFromPath(name);
        if (!id.empty()) return id;
    }
    return std::nullopt;
}
