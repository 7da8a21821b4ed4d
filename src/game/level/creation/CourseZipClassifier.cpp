/*
 * Sorts the entries of a course zip by the end of their names and turns that sorting into the size
 * cap the zip reader applies to each entry.
 */
#include "game/level/creation/CourseZipClassifier.h"

#include <algorithm>

#include "dataDef/LevelData.h"
#include "game/level/creation/CourseLimits.h"

std::optional<std::string> CourseZipClassifier::idFor(const std::string& name) {
    // Must come before the plain ".obj" test, which would also match a statics name and treat it
    // as a mesh.
    if (name.ends_with("_statics.obj")) return STATICS;
    if (name.ends_with("_objs.xml")) return OBJECTS;
    if (name.ends_with(".obj")) {
        std::string id = LevelData::getIDFromPath(name);
        if (!id.empty()) return id;
    }
    return std::nullopt;
}

plat::ZipArchive::Limits CourseZipClassifier::zipLimits(const std::vector<std::string>* groupIds) {
    plat::ZipArchive::Limits limits;
    limits.maxTotalBytes = CourseLimits::MAX_ZIP_CONTENT_BYTES;
    limits.maxEntryBytes = CourseLimits::MAX_MESH_BYTES;
    std::optional<std::vector<std::string>> groups;
    // The list is copied into the cap function, which can outlive the caller's vector.
    if (groupIds) groups = *groupIds;
    limits.entryCap = [groups](const std::string& name) -> std::optional<uint64_t> {
        const std::optional<std::string> id = idFor(name);
        if (!id) return std::nullopt;
        if (*id == OBJECTS) return CourseLimits::MAX_OBJECT_LIST_BYTES;
        if (*id == STATICS) return CourseLimits::MAX_GROUND_BYTES;
        if (groups && std::find(groups->begin(), groups->end(), *id) == groups->end()) return std::nullopt;
        return CourseLimits::MAX_MESH_BYTES;
    };
    return limits;
}
