#pragma once
// A flat-shaded triangle soup with texture coordinates, written out as OBJ text.
#include <glm/glm.hpp>

#include <functional>
#include <string>
#include <vector>

struct ModelTriangle {
    glm::dvec3 p[3];
    glm::dvec2 uv[3];
};

struct ModelBounds {
    glm::dvec3 lo{0.0};
    glm::dvec3 hi{0.0};
};

class ModelMesh {
public:
    using UvFunction = std::function<glm::dvec2(const glm::dvec3& position, const glm::dvec3& faceNormal)>;

    void addTriangle(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c,
                     const glm::dvec2& ua = {}, const glm::dvec2& ub = {}, const glm::dvec2& uc = {});
    // Triangulates a simple planar polygon; the winding of `points` decides the facing.
    void addPolygon(const std::vector<glm::dvec3>& points);
    void append(const ModelMesh& other);

    // Mirroring matrices keep the faces pointing outwards.
    ModelMesh& transform(const glm::dmat4& m);
    ModelMesh& translate(const glm::dvec3& d);
    ModelMesh& rotate(double degrees, const glm::dvec3& axis);
    // Moves every vertex through f. Equal positions stay equal, so closed parts stay closed.
    ModelMesh& deform(const std::function<glm::dvec3(const glm::dvec3&)>& f);
    // Flips every face when the enclosed volume comes out negative (the part was built inside out).
    ModelMesh& orientOutward();
    // Sets every texture coordinate from the vertex position and the face normal. For maps that
    // go round the model (u repeating every wrapPeriod), a face that straddles the seam is moved
    // onto one side of it.
    // With a filter, only the faces it accepts (by centroid and normal) are mapped.
    using FaceFilter = std::function<bool(const glm::dvec3& centroid, const glm::dvec3& faceNormal)>;
    ModelMesh& mapUv(const UvFunction& f, double wrapPeriod = 0.0, const FaceFilter& only = nullptr);

    const std::vector<ModelTriangle>& triangles() const { return tris_; }
    ModelBounds bounds() const;
    double signedVolume() const;

    // One OBJ object: v, vt, vn and f lines, one normal per face, smoothing off.
    std::string toObj(const std::string& objectName) const;

private:
    std::vector<ModelTriangle> tris_;
};
