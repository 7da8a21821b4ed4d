/*
 * Collects textured triangles in one vertex list and one index list and sends them to GL in a
 * single call while texture, sampling and shader choice stay the same. The draw methods append
 * vertices in target pixels, after setBatchState has flushed a batch whose state differs. Clearing
 * and switching targets flush too, because flush takes its projection from the target stack as it
 * stands at that moment. Until init succeeds, flush throws the batch away.
 */
#include "platform/gfx/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>

#include "platform/gfx/FilterProcessor.h"
#include "platform/gfx/TextureCache.h"

namespace plat {

Renderer* Renderer::current_ = nullptr;

namespace {
// The colour multipliers take in the alpha multiplier because texels are premultiplied: red 0.4 at
// alpha 0.5, drawn with red and alpha multipliers of 0.5, becomes 0.4 * 0.25 = 0.1 at alpha 0.25.
// The locations must match those set in init.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aMul;
layout(location = 3) in vec4 aOff;
uniform vec4 uProjection;
out vec2 vUv;
flat out vec4 vMulP;
flat out vec4 vOff;
void main() {
    vUv = aUv;
    vMulP = vec4(aMul.rgb * aMul.a, aMul.a);
    vOff = aOff;
    gl_Position = vec4(aPos.x * uProjection.x + uProjection.z, aPos.y * uProjection.y + uProjection.w, 0.0, 1.0);
}
)";

// Texels are premultiplied. Multipliers up to 1 without offsets scale the texel as it is, the
// common case, kept this simple because software GL draws such shaders much faster.
const char* kFragmentPlain = R"(#version 300 es
precision mediump float;
in vec2 vUv;
flat in vec4 vMulP;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vMulP; }
)";

// Any colour transform: straight c' = c * m + o, worked on premultiplied texels without dividing
// (exact unless an alpha offset applies as well).
const char* kFragmentFull = R"(#version 300 es
precision mediump float;
in vec2 vUv;
flat in vec4 vMulP;
flat in vec4 vOff;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    float a = clamp(t.a * vMulP.a + vOff.a, 0.0, 1.0);
    vec3 c = t.rgb * vMulP.rgb + vOff.rgb * a;
    fragColor = vec4(clamp(c, vec3(0.0), vec3(a)), a);
}
)";

// True when the plain shader is enough; a multiplier of 1.2 or a single offset needs the clamping
// of the full one. Alpha has no lower bound here because drawQuad has already dropped a multiplier
// of 0 or less without a positive offset.
bool plainTransform(const ColorTransform& ct) {
    return ct.redOffset == 0 && ct.greenOffset == 0 && ct.blueOffset == 0 && ct.alphaOffset == 0 &&
           ct.redMultiplier >= 0 && ct.redMultiplier <= 1 && ct.greenMultiplier >= 0 && ct.greenMultiplier <= 1 &&
           ct.blueMultiplier >= 0 && ct.blueMultiplier <= 1 && ct.alphaMultiplier <= 1;
}
} // namespace

Renderer::Renderer() = default;

Renderer::~Renderer() {
    if (current_ == this) current_ = nullptr;
    // The filters were built on this renderer, so they go while its pool and atlas still exist.
    filters_.reset();
    pool_.clear();
    atlas_.reset();
    if (SDL_GL_GetCurrentContext()) {
        if (vbo_) glDeleteBuffers(1, &vbo_);
        if (ibo_) glDeleteBuffers(1, &ibo_);
        if (vao_) glDeleteVertexArrays(1, &vao_);
    }
}

Renderer* Renderer::current() { return current_; }

bool Renderer::init(std::string* error) {
    if (ready_) return true;
    if (!SDL_GL_GetCurrentContext()) {
        if (error) *error = "no GL context";
        return false;
    }
    if (!programs_[0].build(kVertex, kFragmentPlain, error) || !programs_[1].build(kVertex, kFragmentFull, error))
        return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    // Each pointer call records the buffer bound to GL_ARRAY_BUFFER in the vertex array, so vbo_
    // has to be bound before them, and flush gets the whole layout back by binding vao_.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, mr)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, orr)));
    glBindVertexArray(0);
    atlas_ = std::make_unique<TextureAtlas>();
    filters_ = std::make_unique<FilterProcessor>(*this);
    if (!filters_->init(error)) return false;
    ready_ = true;
    current_ = this;
    return true;
}

TextureRegion Renderer::region(const ImagePtr& image) {
    if (atlas_) {
        if (TextureRegion r = atlas_->find(image)) return r;
    }
    return {TextureCache::get(image), Rect{0, 0, 1, 1}};
}

void Renderer::beginFrame(int width, int height) {
    flush();
    current_ = this;
    frameW_ = width;
    frameH_ = height;
    targets_.clear();
    bindTarget();
}

void Renderer::bindTarget() {
    if (targets_.empty()) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, frameW_, frameH_);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, targets_.back().fbo);
        glViewport(0, 0, targets_.back().w, targets_.back().h);
    }
}

void Renderer::clear(double r, double g, double b, double a) {
    // Batched triangles were asked for before the clear, so they must not land on top of it.
    flush();
    // glClear obeys the scissor box, which could leave part of the target as it was.
    glDisable(GL_SCISSOR_TEST);
    // The target holds premultiplied colour: red 1 at alpha 0.5 is stored as 0.5.
    glClearColor(static_cast<float>(r * a), static_cast<float>(g * a), static_cast<float>(b * a), static_cast<float>(a));
    glClear(GL_COLOR_BUFFER_BIT);
}

// Keeps the framebuffer name and size, not the target, so the caller must keep the target alive
// until popTarget. The flush also draws a batch that still reads from a pooled texture before that
// texture is overwritten.
void Renderer::pushTarget(RenderTarget& target, bool clearIt) {
    flush();
    targets_.push_back({target.framebuffer(), target.width(), target.height()});
    bindTarget();
    if (clearIt) clear(0, 0, 0, 0);
}

void Renderer::popTarget() {
    flush();
    if (!targets_.empty()) targets_.pop_back();
    bindTarget();
}

// Reuses a pooled target only when its size matches exactly, and takes it out of the pool until it
// is released. It still holds its old pixels until pushTarget clears it.
RenderTargetPtr Renderer::acquireTarget(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    for (size_t i = 0; i < pool_.size(); ++i) {
        if (pool_[i]->width() == width && pool_[i]->height() == height) {
            auto t = pool_[i];
            pool_.erase(pool_.begin() + static_cast<std::ptrdiff_t>(i));
            return t;
        }
    }
    return std::make_shared<RenderTarget>(width, height);
}

void Renderer::releaseTarget(RenderTargetPtr target) {
    if (!target) return;
    pool_.push_back(std::move(target));
    // A handful of sizes is all a frame reuses; drop the oldest beyond that (after drawing what
    // is batched: it may read from it).
    if (pool_.size() > 16) {
        flush();
        pool_.erase(pool_.begin());
    }
}

void Renderer::fillVertex(Vertex& v, double x, double y, double u, double w, const ColorTransform& ct) {
    v.x = static_cast<float>(x);
    v.y = static_cast<float>(y);
    v.u = static_cast<float>(u);
    v.v = static_cast<float>(w);
    v.mr = static_cast<float>(ct.redMultiplier);
    v.mg = static_cast<float>(ct.greenMultiplier);
    v.mb = static_cast<float>(ct.blueMultiplier);
    v.ma = static_cast<float>(ct.alphaMultiplier);
    v.orr = static_cast<float>(ct.redOffset / 255.0);
    v.og = static_cast<float>(ct.greenOffset / 255.0);
    v.ob = static_cast<float>(ct.blueOffset / 255.0);
    v.oa = static_cast<float>(ct.alphaOffset / 255.0);
}

// Must run before a caller reads batch_.size(), since its flush empties the batch. The hold is
// null for a texture that no shared_ptr owns; such a texture has to live until the flush by other
// means.
void Renderer::setBatchState(const Texture& tex, bool smoothing, bool repeat, bool full) {
    if (batchTex_ != &tex || batchSmooth_ != smoothing || batchRepeat_ != repeat || batchFull_ != full) {
        flush();
        batchTex_ = &tex;
        // The batch keeps its texture alive until it is drawn.
        batchHold_ = std::const_pointer_cast<Texture>(tex.weak_from_this().lock());
        batchSmooth_ = smoothing;
        batchRepeat_ = repeat;
        batchFull_ = full;
    }
}

void Renderer::drawQuad(const Texture& tex, bool smoothing, const Matrix2D& m, const Rect& dst, const Rect& uv,
                        const ColorTransform& ct) {
    // Fully transparent: nothing would show (invisible hit areas cover whole screens).
    if (ct.alphaMultiplier <= 0 && ct.alphaOffset <= 0) return;
    // A two-tone texture's texels become the picture's colours first, then the draw's.
    const ColorTransform toned = tex.tone() ? ct.concat(*tex.tone()) : ct;
    setBatchState(tex, smoothing, false, !plainTransform(toned));
    double px[4], py[4];
    m.apply(dst.x, dst.y, &px[0], &py[0]);
    m.apply(dst.right(), dst.y, &px[1], &py[1]);
    m.apply(dst.right(), dst.bottom(), &px[2], &py[2]);
    m.apply(dst.x, dst.bottom(), &px[3], &py[3]);
    double us[4] = {uv.x, uv.right(), uv.right(), uv.x};
    double vs[4] = {uv.y, uv.y, uv.bottom(), uv.bottom()};
    // Indices count from the start of the batch: with 8 vertices already there, this quad becomes
    // triangles 8, 9, 10 and 8, 10, 11.
    uint32_t base = static_cast<uint32_t>(batch_.size());
    batch_.resize(base + 4);
    for (int i = 0; i < 4; ++i) fillVertex(batch_[base + i], px[i], py[i], us[i], vs[i], toned);
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A white texel times the multipliers gives the colour: 0xFF8000 becomes 1, 128/255 (about 0.5)
// and 0. The uv rectangle has no size, so all four corners sample the same point of the white
// block.
void Renderer::fillRect(const Matrix2D& m, const Rect& dst, uint32_t rgb, double alpha, const ColorTransform& ct) {
    ColorTransform c;
    c.redMultiplier = ((rgb >> 16) & 0xFF) / 255.0;
    c.greenMultiplier = ((rgb >> 8) & 0xFF) / 255.0;
    c.blueMultiplier = (rgb & 0xFF) / 255.0;
    c.alphaMultiplier = alpha;
    drawQuad(white(), solidSmoothing(), m, dst, Rect{whiteU(), whiteV(), 0, 0}, ct.concat(c));
}

void Renderer::drawTriangles(const Texture& tex, bool smoothing, bool repeat, const Vertex* v, size_t count) {
    thread_local std::vector<uint32_t> seq;
    seq.resize(count);
    for (size_t i = 0; i < count; ++i) seq[i] = static_cast<uint32_t>(i);
    drawIndexed(tex, smoothing, repeat, v, count, seq.data(), count);
}

void Renderer::drawIndexed(const Texture& tex, bool smoothing, bool repeat, const Vertex* v, size_t count,
                           const uint32_t* indices, size_t indexCount) {
    // An incomplete triangle would shift the grouping of the indices batched after it.
    if (indexCount % 3 != 0) return;
    for (size_t i = 0; i < indexCount; ++i)
        if (indices[i] >= count) return; // a bad index would break every triangle after it
    // Tones can carry offsets, so a two-tone texture takes the full shader; otherwise one vertex
    // outside the plain range is enough.
    bool full = tex.tone() != nullptr;
    for (size_t i = 0; i < count && !full; ++i)
        full = v[i].orr != 0 || v[i].og != 0 || v[i].ob != 0 || v[i].oa != 0 || v[i].mr > 1 || v[i].mg > 1 ||
               v[i].mb > 1 || v[i].ma > 1 || v[i].mr < 0 || v[i].mg < 0 || v[i].mb < 0;
    setBatchState(tex, smoothing, repeat, full);
    uint32_t base = static_cast<uint32_t>(batch_.size());
    batch_.insert(batch_.end(), v, v + count);
    if (const ColorTransform* tone = tex.tone()) {
        // The texture's tones first, then each corner's own transform (offsets here in 0..1).
        for (size_t i = base; i < batch_.size(); ++i) {
            Vertex& x = batch_[i];
            // The offsets go first because they need the multipliers as the caller gave them. With
            // a tone of red multiplier 0.6 and offset 51, and a corner multiplier of 0.5, orr
            // grows by 0.2 * 0.5 = 0.1 and mr becomes 0.3.
            x.orr += static_cast<float>(tone->redOffset / 255.0) * x.mr;
            x.og += static_cast<float>(tone->greenOffset / 255.0) * x.mg;
            x.ob += static_cast<float>(tone->blueOffset / 255.0) * x.mb;
            x.mr *= static_cast<float>(tone->redMultiplier);
            x.mg *= static_cast<float>(tone->greenMultiplier);
            x.mb *= static_cast<float>(tone->blueMultiplier);
        }
    }
    for (size_t i = 0; i < indexCount; ++i) indices_.push_back(base + indices[i]);
}

void Renderer::flush() {
    if (batch_.empty() || indices_.empty() || !ready_) {
        batch_.clear();
        indices_.clear();
        batchTex_ = nullptr;
        batchHold_.reset();
        return;
    }
    int w = targetWidth(), h = targetHeight();
    const ShaderProgram& program = programs_[batchFull_ ? 1 : 0];
    glUseProgram(program.id());
    // Maps pixels to clip space, -1 to 1. In an 800 x 600 window the point (200, 150) goes to x =
    // 400/800 - 1 = -0.5 and y = 1 - 300/600 = 0.5; in a pushed target of that size y is -0.5.
    GLint uProjection = program.uniform("uProjection");
    // The window's framebuffer has y up; targets keep picture order (row 0 = v 0 = top).
    if (targets_.empty())
        glUniform4f(uProjection, 2.0f / static_cast<float>(w), -2.0f / static_cast<float>(h), -1.0f, 1.0f);
    else
        glUniform4f(uProjection, 2.0f / static_cast<float>(w), 2.0f / static_cast<float>(h), -1.0f, -1.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, batchTex_->id());
    auto* tex = const_cast<Texture*>(batchTex_);
    GLint filter = batchSmooth_ ? GL_LINEAR : GL_NEAREST;
    // Filter and wrap are stored in the GL texture object, so they are set again for each batch
    // and noted in the Texture's own fields below.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    GLint wrap = batchRepeat_ ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    tex->smoothing = batchSmooth_;
    tex->repeat = batchRepeat_;
    glUniform1i(program.uniform("uTexture"), 0);
    glEnable(GL_BLEND);
    // For premultiplied colour: red 0.5 at alpha 0.5 over opaque white gives red 0.5 + 0.5 = 1 and
    // green 0 + 0.5 = 0.5.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Whatever a 3D view left switched on does not apply to 2D drawing.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch_.size() * sizeof(Vertex)), batch_.data(), GL_STREAM_DRAW);
    // This binding is part of the vertex array's state, so vao_ must be bound first.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint32_t)), indices_.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    ++stats_.drawCalls;
    batch_.clear();
    indices_.clear();
    // Once the hold is gone the texture may be freed and a new one may get the same address; null
    // keeps setBatchState from taking it for the old one.
    batchTex_ = nullptr;
    batchHold_.reset();
}

} // namespace plat
