#pragma once
#include <optional>
#include <string>

// Which id an entry of a course zip is stored under, by the end of its full name: the ground
// outlines ("statics"), the object list ("objects") or a material group's mesh (its group id).
class CourseZipClassifier {
public:
    static inline const std::string STATICS = "statics";
    static inline const std::string OBJECTS = "objects";

    // None for folders and files of any other kind.
    static std::optional<std::string> idFor(const std::string& entryName);
};
