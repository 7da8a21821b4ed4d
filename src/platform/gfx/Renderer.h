#pragma once
#include <GLES3/gl3.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/ColorTransform.h"
#include "platform/gfx/Matrix2D.h"
#include "platform/gfx/Rect.h"
#include "platform/gfx/RenderStats.h"
#include "platform/gfx/RenderTarget.h"
#include "platform/gfx/ShaderProgram.h"
#include "platform/gfx/Texture.h"
#include "platform/gfx/TextureAtlas.h"
#include "platform/gfx/Vertex.h"

namespace plat {

class FilterProcessor;

// Batched 2D drawing on GL ES 3.0 with premultiplied-alpha blending. Coordinates are pixels of the
// current target, origin top left. Triangles that share a texture and sampling are sent together.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Needs a current GL context. False with *error set when the shaders cannot be built.
    bool init(std::string* error);
    bool ready() const { return ready_; }

    // Starts drawing into the window's framebuffer of the given size.
    void beginFrame(int width, int height);
    // Sends what is batched.
    void flush();
    void clear(double r, double g, double b, double a);

    // Draws the texture's uv rectangle (0..1) into the local rectangle dst under m.
    void drawQuad(const Texture& tex, bool smoothing, const Matrix2D& m, const Rect& dst, const Rect& uv,
                  const ColorTransform& ct);
    // A solid rectangle of colour 0xRRGGBB at alpha.
    void fillRect(const Matrix2D& m, const Rect& dst, uint32_t rgb, double alpha, const ColorTransform& ct);
    // Triangles (count a multiple of 3) already in target pixels.
    void drawTriangles(const Texture& tex, bool smoothing, bool repeat, const Vertex* v, size_t count);
    // Triangles by index into v; a call with an index beyond v is dropped whole.
    void drawIndexed(const Texture& tex, bool smoothing, bool repeat, const Vertex* v, size_t count,
                     const uint32_t* indices, size_t indexCount);

    // Offscreen drawing: while pushed, everything goes into the target (cleared to transparent).
    void pushTarget(RenderTarget& target, bool clear = true);
    void popTarget();
    // Binds the current target again after someone else drew elsewhere.
    void restoreTarget() { bindTarget(); }
    int targetWidth() const { return targets_.empty() ? frameW_ : targets_.back().w; }
    int targetHeight() const { return targets_.empty() ? frameH_ : targets_.back().h; }

    // A scratch target of at least the given size from a small pool; hand it back with releaseTarget.
    RenderTargetPtr acquireTarget(int width, int height);
    void releaseTarget(RenderTargetPtr target);

    // The texture and uv of a white block for solid fills (it lies in the shared atlas, so fills
    // and small pictures batch together).
    const Texture& white() const { return *atlas_->texture(); }
    double whiteU() const { return atlas_->whiteU(); }
    double whiteV() const { return atlas_->whiteV(); }
    // The sampling to draw solid fills with: whatever the batch under way uses (a solid block
    // looks the same either way), so fills never split a batch.
    bool solidSmoothing() const { return batchTex_ == atlas_->texture().get() ? batchSmooth_ : false; }
    // Where to draw a picture from: the shared atlas for small ones, else a texture of its own.
    TextureRegion region(const ImagePtr& image);
    FilterProcessor& filters() { return *filters_; }
    RenderStats& stats() { return stats_; }

    // The renderer of the running frame, or null.
    static Renderer* current();

    static void fillVertex(Vertex& v, double x, double y, double u, double w, const ColorTransform& ct);

private:
    struct Target {
        GLuint fbo;
        int w, h;
    };
    void bindTarget();
    void setBatchState(const Texture& tex, bool smoothing, bool repeat, bool full);

    static Renderer* current_;
    bool ready_ = false;
    ShaderProgram programs_[2]; // plain and full colour transforms
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    std::vector<Vertex> batch_;
    std::vector<uint32_t> indices_;
    const Texture* batchTex_ = nullptr;
    TexturePtr batchHold_;
    bool batchSmooth_ = true;
    bool batchRepeat_ = false;
    bool batchFull_ = false;
    int frameW_ = 0, frameH_ = 0;
    std::vector<Target> targets_;
    std::vector<RenderTargetPtr> pool_;
    std::unique_ptr<TextureAtlas> atlas_;
    std::unique_ptr<FilterProcessor> filters_;
    RenderStats stats_;
};

} // namespace plat
