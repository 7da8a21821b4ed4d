#pragma once
#include <string>
#include <vector>

#include "CourseData.h"

// The course zip's files: their names, how the game's course construction tells them apart,
// and their text in both directions.
class CourseFiles {
public:
    static std::string lower(const std::string& s);
    static std::string folder(const std::string& id) { return "levels/" + lower(id) + "/"; }
    static std::string staticsName(const std::string& id) { return folder(id) + "level_" + id + "_statics.obj"; }
    static std::string objectsName(const std::string& id) { return folder(id) + "level_" + id + "_objs.xml"; }
    static std::string groupName(const std::string& id, const std::string& group) {
        return folder(id) + "level_" + id + "_gfx_" + group + ".obj";
    }
    static std::string zipName(const std::string& id) { return lower(id) + ".zip"; }

    // How the construction files an entry: "statics", "objects", a group id, or "" (skipped).
    static std::string classify(const std::string& entryName);

    // The ground outline file: one run of vertex lines per piece, each closed by a face line.
    static std::string staticsText(const std::vector<GroundPiece>& pieces);
    // Reads an outline file as the construction does: a run of lines beginning "v " opens a
    // point list, fields split at single blanks (x second, y third); a following non-vertex
    // line closes it; a run still open at the end makes nothing.
    static std::vector<std::vector<P2>> readStatics(const std::string& text);

    static std::string objectsText(const std::vector<CourseObject>& objects);
    // Reads an object list; false with *error set when it is not XML. Numbers that do not
    // parse come back as NaN.
    static bool readObjects(const std::string& text, std::vector<CourseObject>* out, std::string* error);

    // Number text as the generated files write it (fixed, trailing zeros dropped).
    static std::string num(double v);
};
