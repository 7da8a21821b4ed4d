/*
 * Parses OBJ text into flat, unindexed geometry and stores it under an id, so that an id is parsed
 * only until it first succeeds. parseData is the deferred way in and parseNow the immediate one;
 * the first ends in the second, so both share the size limits, the checks and the cache. A text
 * that fails at some step stores nothing, and the same id can be tried again.
 */
#include "dataDef/OBJLoader.h"

#include <tiny_obj_loader.h>

#include "dataDef/GeometryLibrary.h"

namespace {

// Far above what our models and course meshes hold (some 12,000 vertices, faces of four);
// beyond them a hostile file would cost minutes to triangulate or gigabytes to hold.
constexpr size_t MAX_VERTICES = 1000000;
constexpr size_t MAX_FACE_CORNERS = 64;

// Counts vertex lines and the corners of each face line; empty when within the limits.
std::string tooLarge(const std::string& text) {
    size_t vertices = 0;
    // One pass over the raw text before the parser sees it. A CRLF ending merely adds an empty
    // line between the two characters, which matches neither test.
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos) end = text.size();
        const std::string_view line(text.data() + at, end - at);
        // The blank after the letter keeps "vn" and "vt" lines out of the count.
        if (line.starts_with("v ") && ++vertices > MAX_VERTICES)
            return "holds more than " + std::to_string(MAX_VERTICES) + " vertices";
        if (line.starts_with("f ")) {
            size_t corners = 0;
            bool inWord = false;
            // A corner is counted where a word begins: "f 1/1/1 2/2/2 3/3/3" gives 3, however many
            // blanks lie between.
            for (char c : line.substr(1)) {
                const bool blank = c == ' ' || c == '\t';
                if (!blank && !inWord) ++corners;
                inWord = !blank;
            }
            if (corners > MAX_FACE_CORNERS) return "has a face of " + std::to_string(corners) + " corners (" +
                                                   std::to_string(MAX_FACE_CORNERS) + " at the most)";
        }
        at = end + 1;
    }
    return {};
}

} // namespace

void OBJLoader::parseData(const std::string& text) {
    if (auto stored = GeometryLibrary::getGeom(_id)) {
        // The lambda holds the stored geometry itself, so the answer stands even if the library
        // drops it before the timer fires.
        _tasks.setTimeout(CACHED_ANSWER_MS, [this, stored] { assetComplete.emit(stored); });
        return;
    }
    // On a turn of its own, as the engine's parser reports.
    _tasks.setTimeout(0, [this, text] {
        // parseNow looks in the library again, so if the id was stored while this task waited,
        // that geometry is reported and the text is not parsed.
        std::string error;
        if (auto g = parseNow(_id, text, &error)) assetComplete.emit(g);
        else failed.emit(error);
    });
}

plat::scene::GeometryPtr OBJLoader::parseNow(const std::string& id, const std::string& text, std::string* error) {
    if (auto g = GeometryLibrary::getGeom(id)) return g;
    if (const std::string why = tooLarge(text); !why.empty()) {
        if (error) *error = "OBJ text of \"" + id + "\" " + why;
        return nullptr;
    }
    tinyobj::ObjReader reader;
    tinyobj::ObjReaderConfig config;
    // Faces come out as triangles, so the corners below arrive in threes; a face of four becomes
    // two triangles, 6 corners.
    config.triangulate = true;
    config.vertex_color = false;
    if (!reader.ParseFromString(text, "", config)) {
        if (error) *error = "OBJ text of \"" + id + "\" does not parse: " + reader.Error();
        return nullptr;
    }
    const tinyobj::attrib_t& a = reader.GetAttrib();
    auto g = std::make_shared<plat::scene::Geometry>();
    for (const tinyobj::shape_t& shape : reader.GetShapes()) {
        for (const tinyobj::index_t& idx : shape.mesh.indices) {
            // An index counts whole vertices of three floats each. With 8 vertices there are 24
            // floats: index 7 reaches float 23 and passes, index 8 would reach 26 and is refused.
            if (idx.vertex_index < 0 || static_cast<size_t>(idx.vertex_index) * 3 + 2 >= a.vertices.size()) {
                if (error) *error = "OBJ text of \"" + id + "\" names a vertex it does not hold";
                return nullptr;
            }
            const size_t v = static_cast<size_t>(idx.vertex_index) * 3;
            g->positions.insert(g->positions.end(), {a.vertices[v], a.vertices[v + 1], a.vertices[v + 2]});
            // A corner need not name a normal or a texture coordinate. Zeros are put in then, so
            // that positions, normals and uvs keep one entry per corner and stay aligned.
            if (idx.normal_index >= 0 && static_cast<size_t>(idx.normal_index) * 3 + 2 < a.normals.size()) {
                const size_t n = static_cast<size_t>(idx.normal_index) * 3;
                g->normals.insert(g->normals.end(), {a.normals[n], a.normals[n + 1], a.normals[n + 2]});
            } else {
                g->normals.insert(g->normals.end(), {0, 0, 0});
            }
            if (idx.texcoord_index >= 0 && static_cast<size_t>(idx.texcoord_index) * 2 + 1 < a.texcoords.size()) {
                const size_t t = static_cast<size_t>(idx.texcoord_index) * 2;
                g->uvs.insert(g->uvs.end(), {a.texcoords[t], a.texcoords[t + 1]});
            } else {
                g->uvs.insert(g->uvs.end(), {0, 0});
            }
            // Vertices are not shared between corners, so the indices simply run 0, 1, 2 and on;
            // the size is read before the new entry is added.
            g->indices.push_back(static_cast<uint32_t>(g->indices.size()));
        }
    }
    if (g->indices.empty()) {
        if (error) *error = "OBJ text of \"" + id + "\" holds no faces";
        return nullptr;
    }
    // Reached only with at least one face, so failed or empty parses never enter the cache.
    GeometryLibrary::setGeom(id, g);
    return g;
}
