#pragma once
#include <GLES3/gl3.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/image/Image.h"

namespace plat::render3d {

// GL textures made from pictures, kept for as long as the picture lives: two materials showing
// one picture share one texture. Colour textures hold premultiplied alpha and full mipmaps.
// Textures of pictures that have gone are deleted by prune(); everything by clear(). Both need
// the GL context; without one the GL names are only forgotten (the context took them along).
// Textures known by name are kept until clear() without their pictures: once uploaded, the
// pixels are only the driver's.
class GpuTextureCache {
public:
    GpuTextureCache() = default;
    ~GpuTextureCache();
    GpuTextureCache(const GpuTextureCache&) = delete;
    GpuTextureCache& operator=(const GpuTextureCache&) = delete;

    // A 2D texture of the picture, 0 when the picture is null or empty.
    GLuint texture(const ImagePtr& image);
    // The 2D texture known by name: made from picture() on the first call that gives a usable
    // picture, which may go as soon as this returns. 0 until then.
    GLuint named(const std::string& name, const std::function<ImagePtr()>& picture);
    // A cube texture of six pictures (+x, -x, +y, -y, +z, -z) with its smaller levels, for a
    // reflection (which shrinks it); 0 when any is missing or the faces are not squares of one
    // size (GL cannot hold anything else).
    GLuint cube(const std::array<ImagePtr, 6>& faces);
    // The cube known by name, as named() for 2D textures: made from faces() on the first call
    // that gives six usable faces, which may go as soon as this returns. 0 until then.
    GLuint namedCube(const std::string& name, const std::function<std::array<ImagePtr, 6>()>& faces);
    // The six faces of a cube (+x, -x, +y, -y, +z, -z) as flat 2D textures without smaller
    // levels, for a sky drawn a face at a time: one texture for each distinct picture, so a sky
    // box whose four sides are one picture takes a third of the memory of its cube. All six 0
    // unless the faces are usable squares of one size, as for cube().
    using FaceTextures = std::array<GLuint, 6>;
    FaceTextures faces(const std::array<ImagePtr, 6>& faces);
    // The faces known by name, as named() for 2D textures.
    FaceTextures namedFaces(const std::string& name, const std::function<std::array<ImagePtr, 6>()>& faces);
    // Whether the 2D texture has wholly transparent texels, which a drawing may have to leave out.
    bool hasClearTexels(GLuint id) const { return clearTexels_.count(id) != 0; }
    // Whether it has texels partly transparent but none wholly: an opaque drawing of it must
    // turn their premultiplied colour back to the colour itself.
    bool hasSeeThroughTexels(GLuint id) const { return seeThroughTexels_.count(id) != 0; }

    void prune();
    void clear();
    size_t size() const {
        return textures_.size() + cubes_.size() + named_.size() + namedCubes_.size() + faces_.size() + namedFaces_.size();
    }

private:
    // Uploads the picture as a new texture (bound), noting whether it has clear or see-through
    // texels.
    GLuint upload(const Image& image);
    struct Entry {
        std::weak_ptr<const Image> image;
        GLuint id = 0;
    };
    struct CubeEntry {
        std::array<std::weak_ptr<const Image>, 6> faces;
        GLuint id = 0;
    };
    static bool cubeFaces(const std::array<ImagePtr, 6>& faces);
    // Uploads six usable square faces of one size as a new cube with its smaller levels; 0
    // otherwise.
    static GLuint uploadCube(const std::array<ImagePtr, 6>& faces);
    struct FacesEntry {
        std::array<std::weak_ptr<const Image>, 6> faces;
        FaceTextures ids{};
    };
    // Uploads usable cube faces as flat textures, one for each distinct picture; all 0 otherwise.
    static FaceTextures uploadFaces(const std::array<ImagePtr, 6>& faces);
    static void deleteFaces(const FaceTextures& ids);
    std::map<std::string, GLuint> namedCubes_;
    std::map<const Image*, FacesEntry> faces_; // keyed by the +x face
    std::map<std::string, FaceTextures> namedFaces_;
    std::map<const Image*, Entry> textures_;
    std::map<const Image*, CubeEntry> cubes_; // keyed by the +x face
    std::map<std::string, GLuint> named_;
    std::set<GLuint> clearTexels_, seeThroughTexels_;
};

} // namespace plat::render3d
