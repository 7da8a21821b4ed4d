#pragma once
#include <string>

#include "platform/scene/Geometry.h"

// Turns OBJ text into geometry, cached in GeometryLibrary under the loader's id: the first
// use of an id parses, later uses get the stored geometry.
class OBJLoader {
public:
    explicit OBJLoader(std::string id) : _id(std::move(id)) {}

    // The geometry, or null with *error set when the text holds no faces or does not parse.
    plat::scene::GeometryPtr parseData(const std::string& text, std::string* error = nullptr);
    const std::string& id() const { return _id; }

private:
    std::string _id;
};
