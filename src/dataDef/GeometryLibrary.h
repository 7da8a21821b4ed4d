#pragma once
#include <map>
#include <string>

#include "platform/scene/Geometry.h"

// Process-wide cache of 3D geometry by OBJ id; emptied when a run ends.
class GeometryLibrary {
public:
    static void setGeom(const std::string& id, plat::scene::GeometryPtr geometry);
    static plat::scene::GeometryPtr getGeom(const std::string& id);
    static bool hasGeom(const std::string& id);
    static size_t size();
    static void kill();

private:
    static std::map<std::string, plat::scene::GeometryPtr>& lib();
};
