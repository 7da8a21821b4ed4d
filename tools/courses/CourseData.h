#pragma once
#include <map>
#include <string>
#include <vector>

#include "MeshBuilder.h"

struct P2 {
    double x = 0, y = 0;
};

// One convex piece of static ground, counter-clockwise, with the material group that draws
// it and how far it reaches in depth.
struct GroundPiece {
    std::string group;
    std::vector<P2> points;
    double zFront = -60, zBack = 500;
};

// One entry of the object list, in world units (z as the world has it; the file negates it).
struct CourseObject {
    std::string name; // kind prefix + "_" + number
    Vec3 pos, rot, size;
};

// Everything one course zip holds, before it is written out.
struct CourseData {
    std::string id, environment;
    std::vector<GroundPiece> pieces;
    std::vector<CourseObject> objects;
    std::map<std::string, MeshBuilder> meshes; // by material group
};
