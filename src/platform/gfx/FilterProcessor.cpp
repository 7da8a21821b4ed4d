/*
 * Runs shader passes that each read one or two targets and overwrite another with premultiplied
 * colour. A pass is begin(), then bindInput() and the uniforms, then drawFull(); begin() changes
 * the GL state and drawFull() puts blending and the renderer's target back, so the two must stay
 * paired. init() has to succeed first, since it makes the vertex array used by the draws. Glow and
 * bevel expect a blurred copy that the caller has prepared, for instance with blur().
 */
#include "platform/gfx/FilterProcessor.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/gfx/Renderer.h"

namespace plat {

namespace {
// A triangle covering the target; uv follows target pixels (v = 0 is row 0).
const char* kVertex = R"(#version 300 es
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One direction of a box blur. The last sample on each side takes the fractional part of the
// radius: 1.5 gives weights 1 and 0.5 per side and a total of 1 + 2 + 1 = 4. Radius 0 skips the
// loop and returns the pixel unchanged.
const char* kBlur = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uSrc;
uniform vec2 uStep;
uniform float uRadius;
out vec4 fragColor;
void main() {
    vec4 sum = texture(uSrc, vUv);
    float total = 1.0;
    int n = int(ceil(uRadius));
    for (int i = 1; i <= n; ++i) {
        float w = min(1.0, uRadius - float(i) + 1.0);
        sum += w * (texture(uSrc, vUv + uStep * float(i)) + texture(uSrc, vUv - uStep * float(i)));
        total += 2.0 * w;
    }
    fragColor = sum / total;
}
)";

// Only the blurred copy's alpha is used, sampled at minus the offset so that the glow moves
// towards plus. Strength multiplies before the clamp: at strength 2 a blurred alpha of 0.3 gives
// 0.6, and 0.5 or more gives full colour. An inner glow inverts that alpha, is cut to the source's
// own and lies over it; an outer one lies beneath.
const char* kGlow = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uSrc;
uniform sampler2D uBlur;
uniform vec2 uOffset;
uniform vec4 uColor;
uniform float uStrength;
uniform int uInner;
uniform int uKnockout;
uniform int uHide;
out vec4 fragColor;
void main() {
    vec4 s = texture(uSrc, vUv);
    float a = texture(uBlur, vUv - uOffset).a;
    if (uInner == 1) a = 1.0 - a;
    float g = clamp(a * uStrength, 0.0, 1.0) * uColor.a;
    vec4 glow = vec4(uColor.rgb * g, g);
    if (uInner == 1) {
        glow *= s.a;
        fragColor = uKnockout == 1 ? glow : (uHide == 1 ? glow : glow + s * (1.0 - glow.a));
    } else {
        if (uKnockout == 1) fragColor = glow * (1.0 - s.a);
        else if (uHide == 1) fragColor = glow;
        else fragColor = s + glow * (1.0 - s.a);
    }
}
)";

// Compares blurred alpha on opposite sides of the pixel. Inside a flat area both are equal and
// nothing is added; near an edge, behind 0.2 and ahead 0.8 give a highlight of 0.6 at strength 1
// and no shadow. Multiplying by s.a keeps both within the object.
const char* kBevel = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uSrc;
uniform sampler2D uBlur;
uniform vec2 uOffset;
uniform vec4 uHighlight;
uniform vec4 uShadow;
uniform float uStrength;
uniform int uKnockout;
out vec4 fragColor;
void main() {
    vec4 s = texture(uSrc, vUv);
    float behind = texture(uBlur, vUv - uOffset).a;
    float ahead = texture(uBlur, vUv + uOffset).a;
    float h = clamp((ahead - behind) * uStrength, 0.0, 1.0) * uHighlight.a * s.a;
    float d = clamp((behind - ahead) * uStrength, 0.0, 1.0) * uShadow.a * s.a;
    vec4 base = uKnockout == 1 ? vec4(0.0) : s;
    vec4 c = vec4(uHighlight.rgb * h, h) + base * (1.0 - h);
    fragColor = vec4(uShadow.rgb * d, d) + c * (1.0 - d);
}
)";

// The matrix works on straight colour, so alpha is divided out first, with a guard for fully
// transparent pixels. Clamping comes before multiplying alpha back in, which keeps each colour
// channel no greater than alpha.
const char* kMatrix = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uSrc;
uniform mat4 uM;
uniform vec4 uOff;
out vec4 fragColor;
void main() {
    vec4 t = texture(uSrc, vUv);
    vec4 c = vec4(t.a > 0.0 ? t.rgb / t.a : vec3(0.0), t.a);
    vec4 r = clamp(uM * c + uOff, 0.0, 1.0);
    fragColor = vec4(r.rgb * r.a, r.a);
}
)";

const char* kCopy = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uSrc;
out vec4 fragColor;
void main() { fragColor = texture(uSrc, vUv); }
)";

// Splits 0xRRGGBB into 0..1 channels: 0xFF8000 becomes 1, 0.502, 0. Colour is not multiplied by
// alpha here; the shaders do that.
void setColor(GLint loc, uint32_t rgb, double alpha) {
    glUniform4f(loc, ((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f,
                static_cast<float>(alpha));
}
} // namespace

FilterProcessor::FilterProcessor(Renderer& renderer) : renderer_(renderer) {}

FilterProcessor::~FilterProcessor() {
    // GL calls need a current context, so without one the delete is skipped.
    if (vao_ && SDL_GL_GetCurrentContext()) glDeleteVertexArrays(1, &vao_);
}

bool FilterProcessor::init(std::string* error) {
    // The passes behind every screen's buttons and labels; the colour matrix and the copy are
    // built on first use (a program costs about 2 MB in a software driver, and few screens
    // use those two).
    if (!blur_.build(kVertex, kBlur, error) || !glow_.build(kVertex, kGlow, error) || !bevel_.build(kVertex, kBevel, error))
        return false;
    // The array holds no attributes, as kVertex derives its positions from gl_VertexID.
    glGenVertexArrays(1, &vao_);
    return true;
}

bool FilterProcessor::built(ShaderProgram& p, bool& tried, const char* fragment) {
    if (!tried) {
        // Set before building, so a program that fails is not compiled again on every later call.
        tried = true;
        std::string error;
        p.build(kVertex, fragment, &error);
    }
    return p.id() != 0;
}

void FilterProcessor::begin(RenderTarget& dst, const ShaderProgram& p) {
    // Must come before the framebuffer changes, so that pending drawing lands in the target it was
    // meant for.
    renderer_.flush();
    glBindFramebuffer(GL_FRAMEBUFFER, dst.framebuffer());
    glViewport(0, 0, dst.width(), dst.height());
    // Without blending, the output replaces what dst held, transparent pixels included, so dst
    // needs no clearing. Without the scissor test the whole target is written.
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glUseProgram(p.id());
}

void FilterProcessor::bindInput(int unit, const RenderTarget& t, const ShaderProgram& p, const char* name) {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, t.texture()->id());
    // Samples beyond the edge read transparent padding via clamping; keep them exact.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Keeps the texture's own flags in step with the parameters set directly above.
    t.texture()->smoothing = true;
    t.texture()->repeat = false;
    // Sets a uniform of the program in use, so begin() must have run with the same p.
    glUniform1i(p.uniform(name), unit);
}

void FilterProcessor::drawFull() {
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // A pass with two inputs leaves unit 1 active; later texture binds expect unit 0.
    glActiveTexture(GL_TEXTURE0);
    ++renderer_.stats().drawCalls;
    glEnable(GL_BLEND);
    renderer_.restoreTarget();
}

void FilterProcessor::blur(const RenderTarget& src, RenderTarget& dst, RenderTarget& tmp, double blurX, double blurY,
                           int quality) {
    // A quality of 0 or less still runs one round, so dst is always written.
    quality = std::clamp(quality, 1, 15);
    // A blur of b pixels averages b / 2 pixels either side of each pixel.
    double rx = std::max(0.0, blurX / 2), ry = std::max(0.0, blurY / 2);
    const RenderTarget* in = &src;
    // Each round blurs across into tmp, then down into dst, and the next round reads dst.
    // Splitting the directions saves samples: a blur of 8 by 8 has radius 4, so 9 + 9 reads per
    // pixel instead of 81. tmp must be a separate target, since a pass cannot read the one it
    // writes.
    for (int q = 0; q < quality; ++q) {
        begin(tmp, blur_);
        bindInput(0, *in, blur_, "uSrc");
        // The step is one pixel in texture coordinates, along x only.
        glUniform2f(blur_.uniform("uStep"), 1.0f / static_cast<float>(in->width()), 0.0f);
        glUniform1f(blur_.uniform("uRadius"), static_cast<float>(rx));
        drawFull();
        begin(dst, blur_);
        bindInput(0, tmp, blur_, "uSrc");
        glUniform2f(blur_.uniform("uStep"), 0.0f, 1.0f / static_cast<float>(tmp.height()));
        glUniform1f(blur_.uniform("uRadius"), static_cast<float>(ry));
        drawFull();
        in = &dst;
    }
}

void FilterProcessor::glow(const RenderTarget& src, const RenderTarget& blurred, RenderTarget& dst, uint32_t rgb,
                           double alpha, double strength, double dx, double dy, bool inner, bool knockout, bool hideObject) {
    begin(dst, glow_);
    bindInput(0, src, glow_, "uSrc");
    bindInput(1, blurred, glow_, "uBlur");
    // Pixels become texture coordinates: a dx of 4 on a target 256 wide is 0.015625.
    glUniform2f(glow_.uniform("uOffset"), static_cast<float>(dx / blurred.width()), static_cast<float>(dy / blurred.height()));
    setColor(glow_.uniform("uColor"), rgb, alpha);
    glUniform1f(glow_.uniform("uStrength"), static_cast<float>(strength));
    glUniform1i(glow_.uniform("uInner"), inner ? 1 : 0);
    glUniform1i(glow_.uniform("uKnockout"), knockout ? 1 : 0);
    glUniform1i(glow_.uniform("uHide"), hideObject ? 1 : 0);
    drawFull();
}

void FilterProcessor::bevel(const RenderTarget& src, const RenderTarget& blurred, RenderTarget& dst, uint32_t highlight,
                            double highlightAlpha, uint32_t shadow, double shadowAlpha, double strength, double dx, double dy,
                            bool knockout) {
    begin(dst, bevel_);
    bindInput(0, src, bevel_, "uSrc");
    bindInput(1, blurred, bevel_, "uBlur");
    // The shader samples at both plus and minus this offset; with dx and dy both 0 the samples
    // coincide and no bevel shows.
    glUniform2f(bevel_.uniform("uOffset"), static_cast<float>(dx / blurred.width()), static_cast<float>(dy / blurred.height()));
    setColor(bevel_.uniform("uHighlight"), highlight, highlightAlpha);
    setColor(bevel_.uniform("uShadow"), shadow, shadowAlpha);
    glUniform1f(bevel_.uniform("uStrength"), static_cast<float>(strength));
    glUniform1i(bevel_.uniform("uKnockout"), knockout ? 1 : 0);
    drawFull();
}

void FilterProcessor::colorMatrix(const RenderTarget& src, RenderTarget& dst, const float m[20]) {
    // Tested before begin(), so a failed build does not switch the target or turn blending off.
    if (!built(matrix_, matrixTried_, kMatrix)) return;
    begin(dst, matrix_);
    bindInput(0, src, matrix_, "uSrc");
    // Rows of the 4x5 matrix become columns of the column-major mat4.
    float cols[16];
    // For example m[1], green's share of the red result, lands in cols[4], the top of the second
    // column.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) cols[col * 4 + row] = m[row * 5 + col];
    glUniformMatrix4fv(matrix_.uniform("uM"), 1, GL_FALSE, cols);
    // The fifth column holds the offsets, scaled to the shader's 0..1 range: 51 becomes 0.2.
    glUniform4f(matrix_.uniform("uOff"), m[4] / 255.0f, m[9] / 255.0f, m[14] / 255.0f, m[19] / 255.0f);
    drawFull();
}

void FilterProcessor::copy(const RenderTarget& src, RenderTarget& dst) {
    if (!built(copy_, copyTried_, kCopy)) return;
    begin(dst, copy_);
    bindInput(0, src, copy_, "uSrc");
    drawFull();
}

} // namespace plat
