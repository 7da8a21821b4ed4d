/*
 * Uploads pictures as premultiplied GL textures and gives the same texture name back on later
 * requests. Lookups by picture are keyed by its address and confirmed through weak pointers, as an
 * address can be used again once its picture has died; lookups by name keep no tie to a picture. A
 * miss goes on to an upload, which needs a current GL context and leaves the new texture bound on
 * the active unit. Cubes and flat faces share one check of their six pictures, and 0 stands for a
 * texture that could not be made.
 */
#include "platform/render3d/GpuTextureCache.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "platform/gfx/PremultipliedUpload.h"

namespace plat::render3d {

namespace {
bool usable(const ImagePtr& image) {
    return image && image->whole();
}

// Name 0 means no texture was made. Without a current context a GL call has nothing to act on, so
// the name is just dropped.
void deleteTexture(GLuint id) {
    if (id && SDL_GL_GetCurrentContext()) glDeleteTextures(1, &id);
}

// Whether an entry was made from these very pictures.
bool madeFrom(const std::array<std::weak_ptr<const Image>, 6>& kept, const std::array<ImagePtr, 6>& faces) {
    // A picture that has gone locks to null, which differs from the usable faces callers have
    // checked beforehand, so a dead face counts as a mismatch.
    for (size_t i = 0; i < 6; ++i)
        if (kept[i].lock() != faces[i]) return false;
    return true;
}

// Drops the entries of which any face's picture has gone, deleting their textures.
template <typename Entries, typename Delete>
void dropGone(Entries& entries, Delete deleteEntry) {
    for (auto it = entries.begin(); it != entries.end();) {
        bool gone = false;
        for (auto& f : it->second.faces) gone = gone || f.expired();
        if (gone) {
            deleteEntry(it->second);
            // erase() returns the next entry, so the iterator is stepped by hand only when nothing
            // was erased.
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}
} // namespace

GpuTextureCache::~GpuTextureCache() { clear(); }

GLuint GpuTextureCache::texture(const ImagePtr& image) {
    if (!usable(image)) return 0;
    auto it = textures_.find(image.get());
    if (it != textures_.end()) {
        if (it->second.image.lock() == image) return it->second.id;
        // Another picture now lives at the address of a dead one.
        clearTexels_.erase(it->second.id);
        // GL may give a deleted name out again: a note left behind would describe the next texture
        // to get it.
        seeThroughTexels_.erase(it->second.id);
        deleteTexture(it->second.id);
        textures_.erase(it);
    }
    GLuint id = upload(*image);
    textures_[image.get()] = {image, id};
    return id;
}

GLuint GpuTextureCache::named(const std::string& name, const std::function<ImagePtr()>& picture) {
    auto it = named_.find(name);
    if (it != named_.end()) return it->second;
    ImagePtr image = picture ? picture() : nullptr;
    // A failure is not stored, so the next call asks for the picture again.
    if (!usable(image)) return 0;
    return named_[name] = upload(*image);
}

GLuint GpuTextureCache::upload(const Image& image) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Premultiplied, so filtering and mipmaps never bleed the colour of transparent texels.
    uploadPremultipliedLevels(GL_TEXTURE_2D, image);
    // The nearest mip level, filtered: half the texel reads of blending two levels, and the run's
    // textures are mostly enlarged on screen, where the levels never mix anyway.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    uint8_t lowest = 255;
    // Alpha is every fourth byte, from index 3. The lowest one decides: alphas 255, 128, 255 give
    // 128, a see-through texture; a single 0 makes it a clear one and ends the scan early; all 255
    // puts it in neither set.
    for (size_t i = 3; i < image.pixels.size() && lowest > 0; i += 4) lowest = std::min(lowest, image.pixels[i]);
    if (lowest == 0) clearTexels_.insert(id);
    else if (lowest < 255) seeThroughTexels_.insert(id);
    return id;
}

// Every face is checked for use before the first one's width is read, since a null face could not
// be asked for it.
bool GpuTextureCache::cubeFaces(const std::array<ImagePtr, 6>& faces) {
    for (const auto& f : faces)
        if (!usable(f)) return false;
    // GL wants square faces of one size.
    const int side = faces[0]->width;
    for (const auto& f : faces)
        if (f->width != side || f->height != side) return false;
    return true;
}

GLuint GpuTextureCache::uploadCube(const std::array<ImagePtr, 6>& faces) {
    if (!cubeFaces(faces)) return 0;
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_CUBE_MAP, id);
    // GL numbers the six face targets in a row as +x, -x, +y, -y, +z, -z, so index 3 lands on -y.
    for (size_t i = 0; i < 6; ++i) uploadPremultipliedLevels(GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(i), *faces[i]);
    // As for flat textures: the nearest level, filtered (reflections on rippled water look alike).
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    return id;
}

GLuint GpuTextureCache::namedCube(const std::string& name, const std::function<std::array<ImagePtr, 6>()>& faces) {
    auto it = namedCubes_.find(name);
    if (it != namedCubes_.end()) return it->second;
    const GLuint id = faces ? uploadCube(faces()) : 0;
    if (id) namedCubes_[name] = id;
    return id;
}

GLuint GpuTextureCache::cube(const std::array<ImagePtr, 6>& faces) {
    if (!cubeFaces(faces)) return 0;
    auto it = cubes_.find(faces[0].get());
    if (it != cubes_.end()) {
        if (madeFrom(it->second.faces, faces)) return it->second.id;
        // Only the +x picture is the key, so a set that shares it but differs in another face
        // replaces this cube, and the name handed out earlier is no longer valid.
        deleteTexture(it->second.id);
        cubes_.erase(it);
    }
    const GLuint id = uploadCube(faces);
    if (!id) return 0;
    CubeEntry entry;
    for (size_t i = 0; i < 6; ++i) entry.faces[i] = faces[i];
    entry.id = id;
    cubes_[faces[0].get()] = entry;
    return id;
}

GpuTextureCache::FaceTextures GpuTextureCache::uploadFaces(const std::array<ImagePtr, 6>& faces) {
    FaceTextures ids{};
    if (!cubeFaces(faces)) return ids;
    for (size_t i = 0; i < 6; ++i) {
        // Finds the first face with this same picture. For pictures A, A, B, A, A, A, faces 0 and
        // 2 are uploaded and the others copy the name of face 0.
        size_t same = 0;
        while (same < i && faces[same] != faces[i]) ++same;
        if (same < i) {
            ids[i] = ids[same];
            continue;
        }
        glGenTextures(1, &ids[i]);
        glBindTexture(GL_TEXTURE_2D, ids[i]);
        uploadPremultiplied(GL_TEXTURE_2D, *faces[i]);
        // GL's default minifying filter expects mipmaps; with only one level the texture would be
        // incomplete and sample as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    return ids;
}

void GpuTextureCache::deleteFaces(const FaceTextures& ids) {
    // Faces of one picture share their texture: each is deleted once.
    for (size_t i = 0; i < 6; ++i) {
        const auto before = ids.begin() + static_cast<std::ptrdiff_t>(i);
        // Searches only the names before this one. For 5, 5, 7, 5, 5, 5 it deletes 5 at index 0
        // and 7 at index 2, and skips the repeats.
        if (std::find(ids.begin(), before, ids[i]) == before) deleteTexture(ids[i]);
    }
}

GpuTextureCache::FaceTextures GpuTextureCache::faces(const std::array<ImagePtr, 6>& faces) {
    if (!cubeFaces(faces)) return {};
    auto it = faces_.find(faces[0].get());
    if (it != faces_.end()) {
        if (madeFrom(it->second.faces, faces)) return it->second.ids;
        deleteFaces(it->second.ids);
        faces_.erase(it);
    }
    FacesEntry entry;
    entry.ids = uploadFaces(faces);
    // Held weakly, so the cache does not keep the pictures alive and prune() can tell when one has
    // gone.
    for (size_t i = 0; i < 6; ++i) entry.faces[i] = faces[i];
    faces_[faces[0].get()] = entry;
    return entry.ids;
}

GpuTextureCache::FaceTextures GpuTextureCache::namedFaces(const std::string& name,
                                                          const std::function<std::array<ImagePtr, 6>()>& faces) {
    auto it = namedFaces_.find(name);
    if (it != namedFaces_.end()) return it->second;
    const FaceTextures ids = faces ? uploadFaces(faces()) : FaceTextures{};
    // Checking one name is enough: uploadFaces() fills all six or leaves all six 0.
    if (ids[0]) namedFaces_[name] = ids;
    return ids;
}

// Textures known by name are not visited, as they hold no picture whose end could be noticed.
void GpuTextureCache::prune() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.image.expired()) {
            clearTexels_.erase(it->second.id);
            seeThroughTexels_.erase(it->second.id);
            deleteTexture(it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    dropGone(cubes_, [](const CubeEntry& e) { deleteTexture(e.id); });
    dropGone(faces_, [](const FacesEntry& e) { deleteFaces(e.ids); });
}

void GpuTextureCache::clear() {
    // The GL names are deleted while the maps still hold them; the maps are emptied afterwards, so
    // a second call finds nothing left to delete.
    for (auto& [k, e] : textures_) deleteTexture(e.id);
    for (auto& [k, e] : cubes_) deleteTexture(e.id);
    for (auto& [k, id] : named_) deleteTexture(id);
    for (auto& [k, id] : namedCubes_) deleteTexture(id);
    for (auto& [k, e] : faces_) deleteFaces(e.ids);
    for (auto& [k, ids] : namedFaces_) deleteFaces(ids);
    namedCubes_.clear();
    faces_.clear();
    namedFaces_.clear();
    named_.clear();
    textures_.clear();
    cubes_.clear();
    clearTexels_.clear();
    seeThroughTexels_.clear();
}

} // namespace plat::render3d
