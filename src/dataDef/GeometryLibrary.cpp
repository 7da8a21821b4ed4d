/*
 * Keeps geometries by id in one static map, where setting an id again replaces its entry.
 */
#include "dataDef/GeometryLibrary.h"

std::map<std::string, plat::scene::GeometryPtr>& GeometryLibrary::lib() {
    static std::map<std::string, plat::scene::GeometryPtr> l;
    return l;
}

void GeometryLibrary::setGeom(const std::string& id, plat::scene::GeometryPtr g) { lib()[id] = std::move(g); }

plat::scene::GeometryPtr GeometryLibrary::getGeom(const std::string& id) {
    // Uses find, since operator[] would insert an empty entry for an unknown id and make hasGeom()
    // true.
    auto it = lib().find(id);
    return it == lib().end() ? nullptr : it->second;
}

bool GeometryLibrary::hasGeom(const std::string& id) { return lib().count(id) != 0; }
size_t GeometryLibrary::size() { return lib().size(); }
void GeometryLibrary::kill() { lib().clear(); }
