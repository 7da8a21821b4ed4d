#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/zip/ZipArchive.h"

// Which id an entry of a course zip is stored under, by the end of its full name: the ground
// outlines ("statics"), the object list ("objects") or a material group's mesh (its group id).
class CourseZipClassifier {
public:
    static inline const std::string STATICS = "statics";
    static inline const std::string OBJECTS = "objects";

    // None for folders and files of any other kind.
    static std::optional<std::string> idFor(const std::string& entryName);

    // What the zip reader may take of a course: each entry capped by its kind (object list,
    // ground outline, mesh), entries of no kind listed but never inflated. Given the course's
    // material groups, meshes of other groups are not inflated either.
    static plat::ZipArchive::Limits zipLimits(const std::vector<std::string>* groupIds = nullptr);
};
