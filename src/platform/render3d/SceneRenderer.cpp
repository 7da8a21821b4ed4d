#include "platform/render3d/SceneRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

namespace plat::render3d {

namespace {
// The shaders are built in variants: each material and mesh kind gets a program with only
// the work it needs (defines at the top), which matters on software renderers.
const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform mat4 uView;
uniform mat4 uInvView;
uniform mat4 uProj;
uniform vec2 uBillboardSize;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
#if SHADOW
uniform mat4 uShadowMat;
uniform float uShadowNormalOffset;
uniform vec3 uShadowDir;
out vec3 vShadow;
out float vFacing;
#endif
void main() {
    vec4 viewPos;
#if BILLBOARD
    // Stays square to the screen: offsets are taken in view space around the centre.
    viewPos = uView * uModel * vec4(0.0, 0.0, 0.0, 1.0);
    viewPos.xy += aPos.xy * uBillboardSize;
    vWorld = (uInvView * viewPos).xyz;
    vNormal = (uInvView * vec4(0.0, 0.0, 1.0, 0.0)).xyz;
#else
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMat * aNormal;
    viewPos = uView * world;
#endif
    vUv = aUv;
#if SHADOW
    // Looked up a little off the surface along its normal: sloped faces do not shadow
    // themselves between the filter taps.
#if NORMALS
    vec3 nw = normalize(vNormal);
    vFacing = dot(nw, uShadowDir);
#else
    vec3 nw = vec3(0.0);
    vFacing = 1.0;
#endif
    // The light's projection is orthographic: w stays 1, and nothing need divide by it.
    vShadow = (uShadowMat * vec4(vWorld + nw * uShadowNormalOffset, 1.0)).xyz;
#endif
    gl_Position = uProj * viewPos;
}
)";

const char* kFragment = R"(
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
#if SHADOW
in vec3 vShadow;
in float vFacing;
#endif
uniform sampler2D uTex;
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform samplerCube uEnvMap;
uniform sampler2D uNormalMap;
uniform vec4 uColor;
uniform float uAlphaThreshold;
uniform vec3 uLightDir;      // towards the light
uniform vec3 uLightPos;      // the point light's place, for POINT_LIGHT
uniform vec3 uShadowDir;     // towards the light that casts the shadows
uniform vec3 uLightColor;
uniform float uAmbient;
uniform vec3 uAmbientTint;
uniform float uSpecular;
uniform float uGloss;
uniform vec3 uCamPos;
uniform vec2 uFogRange;
uniform vec3 uFogColor;
uniform float uEnvStrength;
uniform vec4 uWaterOffsets;
uniform float uWaterRepeat;
uniform float uReflectance;
uniform float uTime;
out vec4 fragColor;
void main() {
#if TEX
    vec4 base = texture(uTex, vec2(vUv.x, 1.0 - vUv.y));
#else
    vec4 base = vec4(1.0);
#endif
    base *= vec4(uColor.rgb * uColor.a, uColor.a);
    // Only variants that may leave pixels out discard: any discard costs a software renderer
    // its early depth test, so hidden pixels would be shaded all the same.
#if ALPHA_TEST
    if (base.a < uAlphaThreshold || base.a <= 0.0) discard;
#elif CLEAR_TEXELS
    if (base.a <= 0.0) discard;
#endif
#if BLENDED || ALPHA_TEST || CLEAR_TEXELS || SEE_THROUGH_TEXELS
    vec3 rgb = base.a > 0.0 ? base.rgb / base.a : base.rgb;
#else
    vec3 rgb = base.rgb; // opaque colour over opaque texels: alpha is 1 throughout
#endif
    vec3 toCam = uCamPos - vWorld;

#if LIT || ENV || WATER
    vec3 V = normalize(toCam);
#if NORMALS
    vec3 n = normalize(vNormal);
#else
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
#endif
    if (dot(n, toCam) < 0.0) n = -n; // both-sided faces light from the side we see
#if WATER
    vec2 p = vWorld.xz / uWaterRepeat;
#if NORMAL_MAP
    vec3 a = texture(uNormalMap, p + uWaterOffsets.xy).rgb * 2.0 - 1.0;
    vec3 b = texture(uNormalMap, p * 1.37 + uWaterOffsets.zw).rgb * 2.0 - 1.0;
    vec2 d = (a.xy + b.xy) * 0.5;
#else
    vec2 d = vec2(sin(vWorld.x * 0.05 + uTime * 1.3) + sin(vWorld.z * 0.08 + uTime * 0.9),
                  cos(vWorld.z * 0.06 - uTime * 1.1) + sin((vWorld.x + vWorld.z) * 0.03 + uTime)) * 0.15;
#endif
    n = normalize(n + vec3(d.x, 0.0, d.y) * 0.5);
#endif
#endif

    // Share of the shadow light that reaches this point: two filtered taps across a diagonal give
    // a soft edge about two texels wide; one filtered tap a narrower one. Taps further apart
    // would reach past the normal offset, and lit walls would shade themselves a little.
    float sunlit = 1.0;
#if SHADOW
#if LIT || ENV || WATER
    float facing = dot(n, uShadowDir);
#else
    float facing = vFacing;
#endif
    if (facing > 0.0) {
        vec3 sp = vShadow;
        if (sp.x > 0.0 && sp.x < 1.0 && sp.y > 0.0 && sp.y < 1.0 && sp.z < 1.0) {
#if SOFT_SHADOW
            float d = 0.75 * uShadowTexel;
            sunlit = (texture(uShadowMap, vec3(sp.xy + vec2(-d, -d), sp.z)) +
                      texture(uShadowMap, vec3(sp.xy + vec2(d, d), sp.z))) * 0.5;
#else
            sunlit = texture(uShadowMap, sp); // the map's own filter: a one-texel soft edge
#endif
        }
    }
#endif
#if LIT
#if POINT_LIGHT
    vec3 L = normalize(uLightPos - vWorld);
#else
    vec3 L = uLightDir;
#endif
    float ndl = max(dot(n, L), 0.0) * mix(0.35, 1.0, sunlit);
    rgb *= uAmbient * uAmbientTint + (1.0 - uAmbient) * uLightColor * ndl;
    vec3 h = normalize(L + V);
    rgb += uSpecular * uLightColor * pow(max(dot(n, h), 0.0), uGloss) * step(0.0, dot(n, L));
#elif SHADOW
    rgb *= mix(0.55, 1.0, sunlit); // shadows on an unlit surface
#endif
#if ENV
    vec3 env = texture(uEnvMap, reflect(-V, n)).rgb;
    float k = uEnvStrength;
#if WATER
    // Schlick's fifth power as products: software renderers build pow from a logarithm and
    // an exponential, several times the work.
    float edge = 1.0 - max(dot(n, V), 0.0);
    float edge2 = edge * edge;
    k *= uReflectance + (1.0 - uReflectance) * (edge2 * edge2 * edge);
#endif
    rgb = mix(rgb, env, clamp(k, 0.0, 1.0));
#endif
#if FOG
    float f = clamp((length(toCam) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.0001), 0.0, 1.0);
    rgb = mix(rgb, uFogColor, f);
#endif
    rgb = clamp(rgb, 0.0, 1.0);
#if BLENDED
    fragColor = vec4(rgb * base.a, base.a);
#else
    fragColor = vec4(rgb, 1.0);
#endif
}
)";

// Feature bits of a program variant, in the order of their defines.
enum Feature : uint32_t {
    F_TEX = 1, F_LIT = 2, F_SHADOW = 4, F_FOG = 8, F_ENV = 16, F_WATER = 32, F_NORMAL_MAP = 64, F_BLENDED = 128,
    F_ALPHA_TEST = 256, F_NORMALS = 512, F_BILLBOARD = 1024, F_SOFT_SHADOW = 2048, F_POINT_LIGHT = 4096,
    F_CLEAR_TEXELS = 8192, F_SEE_THROUGH_TEXELS = 16384
};
const char* const kFeatureNames[] = {"TEX", "LIT", "SHADOW", "FOG", "ENV", "WATER", "NORMAL_MAP", "BLENDED",
                                     "ALPHA_TEST", "NORMALS", "BILLBOARD", "SOFT_SHADOW", "POINT_LIGHT",
                                     "CLEAR_TEXELS", "SEE_THROUGH_TEXELS"};

std::string withFeatures(uint32_t features, const char* body) {
    std::string src = "#version 300 es\n";
    for (int i = 0; i < 15; ++i) src += std::string("#define ") + kFeatureNames[i] + ((features >> i) & 1 ? " 1\n" : " 0\n");
    return src + body;
}

const char* kDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
uniform mat4 uLightMvp;
void main() { gl_Position = uLightMvp * vec4(aPos, 1.0); }
)";

const char* kDepthFragment = R"(#version 300 es
precision mediump float;
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

const char* kSkyVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv; // the place in the face's picture
uniform mat4 uViewRot;
uniform mat4 uProj;
out vec2 vUv;
void main() {
    vUv = aUv;
    vec4 p = uProj * uViewRot * vec4(aPos, 1.0);
    gl_Position = p.xyww; // at the far plane: behind everything
}
)";

const char* kSkyFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uSky;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uSky, vUv).rgb, 1.0); }
)";

glm::vec3 rgb(uint32_t c) {
    return {((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, (c & 0xFF) / 255.0f};
}

glm::vec3 toGlm(const scene::Vec3& v) { return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)}; }

bool isBlended(const scene::Material& m) { return m.alphaBlending || m.alpha < 1; }

const void* indexOffset(GLsizei first) { return reinterpret_cast<const void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)); }
} // namespace

SceneRenderer::SceneRenderer() {
    // A unit square facing the camera, v = 0 at its bottom edge.
    quad_ = std::make_shared<scene::Geometry>();
    quad_->positions = {-0.5f, 0.5f, 0, 0.5f, 0.5f, 0, 0.5f, -0.5f, 0, -0.5f, -0.5f, 0};
    quad_->normals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    quad_->uvs = {0, 1, 1, 1, 1, 0, 0, 0};
    quad_->indices = {0, 2, 1, 0, 3, 2};
}

SceneRenderer::~SceneRenderer() { releaseGpu(); }

void SceneRenderer::Uniforms::locate(const ShaderProgram& p) {
    model = p.uniform("uModel");
    normalMat = p.uniform("uNormalMat");
    view = p.uniform("uView");
    invView = p.uniform("uInvView");
    proj = p.uniform("uProj");
    billboardSize = p.uniform("uBillboardSize");
    shadowMat = p.uniform("uShadowMat");
    tex = p.uniform("uTex");
    shadowMap = p.uniform("uShadowMap");
    shadowTexel = p.uniform("uShadowTexel");
    shadowNormalOffset = p.uniform("uShadowNormalOffset");
    envMap = p.uniform("uEnvMap");
    normalMap = p.uniform("uNormalMap");
    color = p.uniform("uColor");
    alphaThreshold = p.uniform("uAlphaThreshold");
    lightDir = p.uniform("uLightDir");
    lightPos = p.uniform("uLightPos");
    shadowDir = p.uniform("uShadowDir");
    lightColor = p.uniform("uLightColor");
    ambient = p.uniform("uAmbient");
    ambientTint = p.uniform("uAmbientTint");
    specular = p.uniform("uSpecular");
    gloss = p.uniform("uGloss");
    camPos = p.uniform("uCamPos");
    fogRange = p.uniform("uFogRange");
    fogColor = p.uniform("uFogColor");
    envStrength = p.uniform("uEnvStrength");
    waterOffsets = p.uniform("uWaterOffsets");
    waterRepeat = p.uniform("uWaterRepeat");
    reflectance = p.uniform("uReflectance");
    time = p.uniform("uTime");
}

bool SceneRenderer::init(std::string* error) {
    if (ready_) return true;
    if (!SDL_GL_GetCurrentContext()) {
        if (error) *error = "no GL context";
        return false;
    }
    // Mesa's llvmpipe keeps a finished pass's target marked as drawn into until it reuses that
    // pass's memory, and a draw that samples such a texture makes it start what is queued so
    // far on its own: the window's clear became a pass of its own, waking its worker threads
    // once more every frame. Waiting for the shadow pass to end lets the window take the map.
    const auto* glRenderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    finishShadowPass_ = glRenderer && std::strstr(glRenderer, "llvmpipe");
    std::string why;
    skyProgram_ = std::make_unique<ShaderProgram>();
    depthProgram_ = std::make_unique<ShaderProgram>();
    // The richest variant is built now: a driver that cannot build it fails here, not mid-run.
    const uint32_t richest = F_TEX | F_LIT | F_SHADOW | F_SOFT_SHADOW | F_FOG | F_ENV | F_WATER | F_NORMAL_MAP | F_NORMALS;
    if (!skyProgram_->build(kSkyVertex, kSkyFragment, &why) || !depthProgram_->build(kDepthVertex, kDepthFragment, &why) ||
        !buildVariant(richest, &why)) {
        if (error) *error = "3D view: " + why;
        releaseGpu();
        return false;
    }
    // Only courses with water draw with it, and building it again takes well under a
    // millisecond: it is not held in the driver until one does.
    variants_.erase(richest);
    skyViewRot_ = skyProgram_->uniform("uViewRot");
    skyProj_ = skyProgram_->uniform("uProj");
    skySampler_ = skyProgram_->uniform("uSky");
    depthMvp_ = depthProgram_->uniform("uLightMvp");
    // The sky cube seen from inside (culling is off for it), a face at a time in the order of a
    // cube's faces, each with the corners of its picture. The faces lie as GL looks a direction
    // up in a cube: its largest axis names the face, the other two the place in its picture.
    struct FaceAxes {
        int major;
        float sign;
        int sAxis;
        float sSign;
        int tAxis;
        float tSign;
    };
    const FaceAxes faces[6] = {{0, 1, 2, -1, 1, -1}, {0, -1, 2, 1, 1, -1}, {1, 1, 0, 1, 2, 1},
                               {1, -1, 0, 1, 2, -1}, {2, 1, 0, 1, 1, -1}, {2, -1, 0, -1, 1, -1}};
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    std::vector<float> v;
    for (const FaceAxes& a : faces)
        for (int i : {0, 1, 2, 0, 2, 3}) {
            const float sc = corners[i][0], tc = corners[i][1];
            float p[3];
            p[a.major] = a.sign;
            p[a.sAxis] = sc * a.sSign;
            p[a.tAxis] = tc * a.tSign;
            v.insert(v.end(), {p[0], p[1], p[2], (sc + 1) / 2, (tc + 1) / 2});
        }
    glGenVertexArrays(1, &skyVao_);
    glGenBuffers(1, &skyVbo_);
    glBindVertexArray(skyVao_);
    glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // The sky's pictures are only ever magnified on screen: one level, no mipmap filtering,
    // spares the software renderer its level of detail per pixel.
    glGenSamplers(1, &skyFilter_);
    glSamplerParameteri(skyFilter_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(skyFilter_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(skyFilter_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(skyFilter_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    ready_ = true;
    return true;
}

SceneRenderer::Variant* SceneRenderer::buildVariant(uint32_t features, std::string* error) {
    auto program = std::make_unique<ShaderProgram>();
    const std::string vs = withFeatures(features, kVertex), fs = withFeatures(features, kFragment);
    if (!program->build(vs.c_str(), fs.c_str(), error)) return nullptr;
    Variant& v = variants_[features];
    v.program = std::move(program);
    v.u.locate(*v.program);
    v.frame = -1;
    return &v;
}

SceneRenderer::Variant* SceneRenderer::variantFor(uint32_t features) {
    auto it = variants_.find(features);
    if (it != variants_.end()) return it->second.program ? &it->second : nullptr;
    std::string error;
    Variant* v = buildVariant(features, &error);
    if (!v) variants_[features] = Variant{}; // remembered as broken: its meshes are skipped
    return v;
}

void SceneRenderer::useVariant(Variant& v) {
    if (current_ != &v) {
        glUseProgram(v.program->id());
        current_ = &v;
    }
    if (v.frame == frames_) return;
    // What every mesh of this frame shares, once per program and frame.
    v.frame = frames_;
    const Uniforms& u = v.u;
    glUniformMatrix4fv(u.view, 1, GL_FALSE, glm::value_ptr(frame_.view));
    glUniformMatrix4fv(u.invView, 1, GL_FALSE, glm::value_ptr(frame_.invView));
    glUniformMatrix4fv(u.proj, 1, GL_FALSE, glm::value_ptr(frame_.proj));
    glUniform3fv(u.camPos, 1, glm::value_ptr(frame_.eye));
    glUniform1f(u.time, time_);
    glUniform1i(u.tex, 0);
    glUniform1i(u.envMap, 1);
    glUniform1i(u.normalMap, 2);
    glUniform1i(u.shadowMap, 3);
    glUniform1f(u.shadowTexel, 1.0f / static_cast<float>(shadowSize_));
    glUniform1f(u.shadowNormalOffset, static_cast<float>(3.0 * shadowRange_ / shadowSize_)); // 1.5 texels
    glUniformMatrix4fv(u.shadowMat, 1, GL_FALSE, glm::value_ptr(shadowMatrix_));
    glUniform3fv(u.shadowDir, 1, glm::value_ptr(frame_.shadowDir));
}

void SceneRenderer::releaseGpu() {
    meshes_.clear();
    texCache_.clear();
    frameTextures_.clear();
    frameCubes_.clear();
    // The programs delete themselves while a context is current.
    variants_.clear();
    current_ = nullptr;
    skyProgram_.reset();
    depthProgram_.reset();
    if (SDL_GL_GetCurrentContext()) {
        if (skyVbo_) glDeleteBuffers(1, &skyVbo_);
        if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
        if (skyFilter_) glDeleteSamplers(1, &skyFilter_);
        if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
        if (shadowTex_) glDeleteTextures(1, &shadowTex_);
        if (stillFbo_) glDeleteFramebuffers(1, &stillFbo_);
        if (stillTex_) glDeleteTextures(1, &stillTex_);
    }
    skyVao_ = skyVbo_ = skyFilter_ = shadowFbo_ = shadowTex_ = stillFbo_ = stillTex_ = 0;
    stillValid_ = stillBroken_ = false;
    lastCasters_.clear();
    stillCasters_.clear();
    ready_ = false;
}

glm::mat4 SceneRenderer::localMatrix(const scene::Node& n) {
    glm::mat4 m = glm::translate(glm::mat4(1), toGlm(n.position));
    m = glm::rotate(m, glm::radians(static_cast<float>(n.rotation.z)), {0, 0, 1});
    m = glm::rotate(m, glm::radians(static_cast<float>(n.rotation.y)), {0, 1, 0});
    m = glm::rotate(m, glm::radians(static_cast<float>(n.rotation.x)), {1, 0, 0});
    return glm::scale(m, toGlm(n.scale));
}

glm::mat4 SceneRenderer::viewMatrix(const scene::Camera& camera) {
    glm::vec3 eye = toGlm(camera.position);
    glm::vec3 dir = toGlm(camera.lookAt) - eye;
    if (glm::dot(dir, dir) < 1e-12f) {
        // Nothing to look at: the camera's own rotation turns its forward axis (+z).
        glm::mat4 r = localMatrix(camera);
        dir = glm::vec3(r * glm::vec4(0, 0, 1, 0));
        if (glm::dot(dir, dir) < 1e-12f) dir = {0, 0, 1};
    }
    dir = glm::normalize(dir);
    glm::vec3 up(0, 1, 0);
    if (std::fabs(glm::dot(dir, up)) > 0.999f) up = {0, 0, 1};
    // The scene is drawn with +x to the right of a camera looking along +z (y up), as the
    // courses are laid out: a mirror of the usual right-handed view.
    return glm::scale(glm::mat4(1), glm::vec3(-1, 1, 1)) * glm::lookAt(eye, eye + dir, up);
}

glm::mat4 SceneRenderer::projectionMatrix(const scene::Camera& camera, double aspect) {
    // A lens that cannot work (near at or behind the eye, far before near) is made to.
    double nearPlane = camera.nearPlane > 0 ? camera.nearPlane : 0.1;
    double farPlane = camera.farPlane > nearPlane ? camera.farPlane : nearPlane * 1000;
    double fov = camera.fieldOfView > 1 && camera.fieldOfView < 179 ? camera.fieldOfView : 60;
    if (!(aspect > 0)) aspect = 1;
    return glm::perspective(glm::radians(static_cast<float>(fov)), static_cast<float>(aspect),
                            static_cast<float>(nearPlane), static_cast<float>(farPlane));
}

GLuint SceneRenderer::textureFor(const std::string& name) {
    if (name.empty() || !textures_) return 0;
    auto it = frameTextures_.find(name);
    if (it != frameTextures_.end()) return it->second;
    // Asked of the source once per name: the picture may go once it is uploaded.
    GLuint id = texCache_.named(name, [&] { return textures_(name); });
    frameTextures_[name] = id;
    return id;
}

GLuint SceneRenderer::cubeFor(const std::string& name) {
    if (name.empty() || !cubes_) return 0;
    auto it = frameCubes_.find(name);
    if (it != frameCubes_.end()) return it->second;
    const GLuint id = fixedCubes_ && fixedCubes_(name) ? texCache_.namedCube(name, [&] { return cubes_(name); })
                                                       : texCache_.cube(cubes_(name));
    frameCubes_[name] = id;
    return id;
}

GpuTextureCache::FaceTextures SceneRenderer::skyFor(const std::string& name) {
    if (name.empty() || !cubes_) return {};
    // The sky is only ever enlarged on screen: its faces need no smaller levels.
    return fixedCubes_ && fixedCubes_(name) ? texCache_.namedFaces(name, [&] { return cubes_(name); })
                                            : texCache_.faces(cubes_(name));
}

bool SceneRenderer::inView(const glm::vec3& centre, float radius) const {
    for (const glm::vec4& p : frustum_)
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    return true;
}

void SceneRenderer::collect(const scene::Node& node, const glm::mat4& parent, const glm::mat4& view) {
    if (!node.visible) return;
    const glm::mat4 world = parent * localMatrix(node);
    Item item;
    item.node = &node;
    item.world = world;
    const GpuMeshCache::Buffers* stand = nullptr; // the mesh's shadow stand-in
    if (auto* b = dynamic_cast<const scene::Billboard*>(&node)) {
        if (b->material && b->width > 0 && b->height > 0) {
            item.material = b->material.get();
            item.billboard = true;
            item.billboardW = static_cast<float>(b->width * glm::length(glm::vec3(world[0])));
            item.billboardH = static_cast<float>(b->height * glm::length(glm::vec3(world[1])));
            item.buffers = meshes_.buffers(b->quad ? b->quad : quad_);
        }
    } else if (auto* m = dynamic_cast<const scene::Mesh*>(&node)) {
        if (m->material && m->geometry) {
            item.material = m->material.get();
            item.buffers = meshes_.buffers(m->geometry);
            if (!item.buffers) ++stats_.skipped;
        }
        if (m->shadowGeometry && node.castsShadows) stand = meshes_.buffers(m->shadowGeometry);
    }
    if (item.material && item.buffers) {
        const bool blended = isBlended(*item.material);
        const float scale = std::max({glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])),
                                      glm::length(glm::vec3(world[2]))});
        if (stand && !blended) {
            // The shadow comes from the stand-in, drawn whole.
            Item caster = item;
            caster.buffers = stand;
            caster.first = 0;
            caster.count = stand->indexCount;
            caster.lowest = 0;
            caster.highest = stand->chunks.back().highest;
            caster.centre = glm::vec3(world * glm::vec4((stand->boundsMin + stand->boundsMax) * 0.5f, 1));
            caster.radius = glm::length(stand->boundsMax - stand->boundsMin) * 0.5f * scale;
            casters_.push_back(caster);
        }
        // One item per chunk: what the camera cannot see is not drawn, and near chunks are
        // drawn before far ones.
        for (const GpuMeshCache::Chunk& chunk : item.buffers->chunks) {
            Item part = item;
            part.first = chunk.first;
            part.lowest = chunk.lowest;
            part.highest = chunk.highest;
            part.count = chunk.count;
            part.centre = glm::vec3(world * glm::vec4((chunk.boundsMin + chunk.boundsMax) * 0.5f, 1));
            part.radius = item.billboard ? 0.75f * std::max(item.billboardW, item.billboardH)
                                         : glm::length(chunk.boundsMax - chunk.boundsMin) * 0.5f * scale;
            part.depth = -(view * glm::vec4(part.centre, 1)).z;
            if (!blended && !item.billboard && node.castsShadows && !stand) casters_.push_back(part);
            if (!inView(part.centre, part.radius)) {
                ++stats_.culled;
                continue;
            }
            (blended ? blended_ : opaque_).push_back(part);
        }
    }
    for (const auto& child : node.children()) collect(*child, world, view);
}

void SceneRenderer::setShadowMapSize(int texels) {
    texels = std::clamp(texels, 256, 2048);
    if (texels == shadowSize_) return;
    shadowSize_ = texels;
    // Made again at the new size when next needed.
    if (SDL_GL_GetCurrentContext()) {
        if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
        if (shadowTex_) glDeleteTextures(1, &shadowTex_);
        if (stillFbo_) glDeleteFramebuffers(1, &stillFbo_);
        if (stillTex_) glDeleteTextures(1, &stillTex_);
    }
    shadowFbo_ = shadowTex_ = stillFbo_ = stillTex_ = 0;
    stillValid_ = stillBroken_ = false;
}

bool SceneRenderer::ensureDepthTarget(GLuint& fbo, GLuint& tex, int size) {
    if (fbo) return true;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // 16 bits: the maps' depth spans a few thousand units, so a step is well under the shadow's
    // bias, the shadows come out the same as with 24 bits, and the maps take half the memory.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!ok) {
        glDeleteFramebuffers(1, &fbo);
        glDeleteTextures(1, &tex);
        fbo = tex = 0;
    }
    return ok;
}

bool SceneRenderer::ensureShadowMap() {
    if (ensureDepthTarget(shadowFbo_, shadowTex_, shadowSize_)) return true;
    shadowsBroken_ = true; // no depth textures here: draw without shadows from now on
    return false;
}

SceneRenderer::CasterKey SceneRenderer::keyOf(const Item& item) {
    CasterKey k;
    k.serial = item.buffers->serial;
    k.first = item.first;
    k.count = item.count;
    std::memcpy(k.world.data(), glm::value_ptr(item.world), sizeof(k.world));
    return k;
}

bool SceneRenderer::CasterKey::operator<(const CasterKey& o) const {
    if (serial != o.serial) return serial < o.serial;
    if (first != o.first) return first < o.first;
    if (count != o.count) return count < o.count;
    return std::memcmp(world.data(), o.world.data(), sizeof(world)) < 0;
}

bool SceneRenderer::CasterKey::operator==(const CasterKey& o) const {
    return serial == o.serial && first == o.first && count == o.count &&
           std::memcmp(world.data(), o.world.data(), sizeof(world)) == 0;
}

void SceneRenderer::drawDepth(const std::vector<const Item*>& items, const glm::mat4& viewProj) {
    for (const Item* item : items) {
        const glm::mat4 mvp = viewProj * item->world;
        glUniformMatrix4fv(depthMvp_, 1, GL_FALSE, glm::value_ptr(mvp));
        glBindVertexArray(item->buffers->vao);
        glDrawRangeElements(GL_TRIANGLES, item->lowest, item->highest, item->count, GL_UNSIGNED_INT, indexOffset(item->first));
        ++stats_.drawCalls;
    }
}

bool SceneRenderer::drawShadowMap(const scene::DirectionalLight& light, const scene::Camera& camera,
                                  const glm::mat4& view, GLint frameBuffer) {
    boxValid_ = false;
    if (shadowsBroken_ || !ensureShadowMap()) return false;
    glm::vec3 dir = toGlm(light.direction);
    if (glm::dot(dir, dir) <= 0) return false;
    dir = glm::normalize(dir);
    // The light's box follows what the camera looks at; shadows further off are not drawn.
    glm::vec3 centre = toGlm(camera.lookAt);
    if (glm::dot(centre - toGlm(camera.position), centre - toGlm(camera.position)) < 1e-6f)
        centre = glm::vec3(glm::inverse(view) * glm::vec4(0, 0, -300, 1));
    const float r = static_cast<float>(shadowRange_);
    const int size = shadowSize_;
    const float texel = 2 * r / static_cast<float>(size);
    const float eps = static_cast<float>(std::clamp(light.shadowEpsilon, 0.0, 16.0));
    const glm::vec3 up = std::fabs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);

    // Which casters are still: drawn alike for the last few frames (a view drawn twice in one
    // frame does not make what moves look still).
    std::vector<std::pair<CasterKey, int>> seen;
    seen.reserve(casters_.size());
    std::vector<bool> still(casters_.size(), false);
    auto byKey = [](const std::pair<CasterKey, int>& a, const CasterKey& b) { return a.first < b; };
    for (size_t i = 0; i < casters_.size(); ++i) {
        const CasterKey k = keyOf(casters_[i]);
        auto at = std::lower_bound(lastCasters_.begin(), lastCasters_.end(), k, byKey);
        const int frames = at != lastCasters_.end() && at->first == k ? at->second + 1 : 1;
        still[i] = frames >= kStillFrames;
        seen.emplace_back(k, std::min(frames, kStillFrames));
    }
    std::sort(seen.begin(), seen.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    lastCasters_ = std::move(seen);

    // The light's frame at the anchor; the frame's box snapped to whole texels of it, so that it
    // can be copied out of the still map.
    const bool stillMap = !stillBroken_ && ensureDepthTarget(stillFbo_, stillTex_, 2 * size);
    if (!stillMap) stillBroken_ = true; // every caster is drawn every frame then
    const bool lightChanged = !stillValid_ || stillDir_ != dir || stillRange_ != shadowRange_ || stillSize_ != size ||
                              stillEps_ != eps;
    auto boxOf = [&](glm::ivec3& box) {
        const glm::vec3 q = glm::vec3(lightView_ * glm::vec4(centre, 1));
        box = {static_cast<int>(std::lround((q.x - r) / texel)), static_cast<int>(std::lround((q.y - r) / texel)), 0};
        // Inside the still map, and not so far along the beam that its depth range misses.
        return box.x >= -size && box.x <= 0 && box.y >= -size && box.y <= 0 && std::fabs(q.z) <= r;
    };
    glm::ivec3 box{0};
    bool redraw = lightChanged || !boxOf(box);
    // The still casters that reach the still map.
    std::vector<const Item*> stillItems, moving;
    auto sortCasters = [&] {
        stillItems.clear();
        moving.clear();
        std::vector<CasterKey> drawn;
        const float reach = 2 * r;
        for (size_t i = 0; i < casters_.size(); ++i) {
            const Item& item = casters_[i];
            if (stillMap && still[i]) {
                const glm::vec4 q = lightView_ * glm::vec4(item.centre, 1);
                if (std::fabs(q.x) > reach + item.radius || std::fabs(q.y) > reach + item.radius) continue;
                stillItems.push_back(&item);
                drawn.push_back(keyOf(item));
            } else {
                moving.push_back(&item);
            }
        }
        std::sort(drawn.begin(), drawn.end());
        return drawn;
    };
    if (!redraw) {
        std::vector<CasterKey> drawn = sortCasters();
        redraw = drawn != stillCasters_;
    }

    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE); // thin and open models cast too
    // The maps' depth runs over 6 ranges (the box may sit a range off the anchor along the
    // beam): two thirds of the constant step keep the bias the same distance as over 4.
    glPolygonOffset(2.0f * eps, 4.0f * eps * 2.0f / 3.0f);
    glUseProgram(depthProgram_->id());
    if (redraw) {
        // A new anchor where the camera looks now: the box starts in the middle of the still map.
        lightView_ = glm::lookAt(centre, centre + dir, up);
        boxOf(box);
        stillCasters_ = sortCasters();
        stillDir_ = dir;
        stillRange_ = shadowRange_;
        stillSize_ = size;
        stillEps_ = eps;
        stillValid_ = true;
        if (stillMap) {
            const float side = 2 * r;
            const glm::mat4 stillVp = glm::ortho(-side, side, -side, side, -3 * r, 3 * r) * lightView_;
            glBindFramebuffer(GL_FRAMEBUFFER, stillFbo_);
            glViewport(0, 0, 2 * size, 2 * size);
            glClear(GL_DEPTH_BUFFER_BIT);
            glEnable(GL_POLYGON_OFFSET_FILL);
            drawDepth(stillItems, stillVp);
            stats_.shadowDraws += static_cast<int>(stillItems.size());
            stats_.stillMapDrawn = true;
        }
    }
    const float left = static_cast<float>(box.x) * texel, bottom = static_cast<float>(box.y) * texel;
    boxCentre_ = {left + r, bottom + r};
    boxValid_ = true;
    const glm::mat4 lightVp = glm::ortho(left, left + 2 * r, bottom, bottom + 2 * r, -3 * r, 3 * r) * lightView_;
    // From clip space to the map's [0, 1] texture and depth range.
    const glm::mat4 bias = glm::translate(glm::mat4(1), glm::vec3(0.5f)) * glm::scale(glm::mat4(1), glm::vec3(0.5f));
    shadowMatrix_ = bias * lightVp;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    if (stillMap) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, stillFbo_);
        glBlitFramebuffer(box.x + size, box.y + size, box.x + 2 * size, box.y + 2 * size, 0, 0, size, size,
                          GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, shadowFbo_);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glViewport(0, 0, size, size);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // What moves, and lies across the box.
    std::vector<const Item*> inBox;
    for (const Item* item : moving) {
        const glm::vec4 q = lightView_ * glm::vec4(item->centre, 1);
        if (std::fabs(q.x - boxCentre_.x) > r + item->radius || std::fabs(q.y - boxCentre_.y) > r + item->radius) continue;
        inBox.push_back(item);
    }
    drawDepth(inBox, lightVp);
    stats_.shadowDraws += static_cast<int>(inBox.size());
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Where the drawn casters lie across the box, for the receivers to tell whether any of them
    // can reach them.
    footprints_.clear();
    auto addFootprint = [&](const Item* item) {
        const glm::vec4 q = lightView_ * glm::vec4(item->centre, 1);
        if (std::fabs(q.x - boxCentre_.x) > r + item->radius || std::fabs(q.y - boxCentre_.y) > r + item->radius) return;
        footprints_.emplace_back(q.x, q.y, item->radius);
    };
    for (const Item* item : stillItems) addFootprint(item);
    for (const Item* item : inBox) addFootprint(item);
    if (finishShadowPass_) glFinish();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(frameBuffer));
    return true;
}

bool SceneRenderer::mayBeShadowed(const Item& item) const {
    if (!boxValid_) return true;
    // A receiver that no caster in the box lies across, seen along the beam, finds no shadow:
    // it is drawn without looking (a software renderer pays for the lookup on every pixel of
    // a draw, taken or not). Bounding spheres, widened by the lookup's normal offset and the
    // filter's reach (4 texels), keep the test on the safe side.
    const glm::vec4 q = lightView_ * glm::vec4(item.centre, 1);
    const float margin = static_cast<float>(8.0 * shadowRange_ / shadowSize_);
    const float reach = static_cast<float>(shadowRange_) + margin + item.radius;
    if (std::fabs(q.x - boxCentre_.x) > reach || std::fabs(q.y - boxCentre_.y) > reach) return false;
    for (const glm::vec3& f : footprints_) {
        const float dx = q.x - f.x, dy = q.y - f.y, d = f.z + item.radius + margin;
        if (dx * dx + dy * dy <= d * d) return true;
    }
    return false;
}

void SceneRenderer::drawSky(const GpuTextureCache::FaceTextures& sky, const glm::mat4& view, const glm::mat4& proj) {
    glUseProgram(skyProgram_->id());
    glm::mat4 rot = glm::mat4(glm::mat3(view));
    glUniformMatrix4fv(skyViewRot_, 1, GL_FALSE, glm::value_ptr(rot));
    glUniformMatrix4fv(skyProj_, 1, GL_FALSE, glm::value_ptr(proj));
    glActiveTexture(GL_TEXTURE1);
    glBindSampler(1, skyFilter_);
    glUniform1i(skySampler_, 1);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glBindVertexArray(skyVao_);
    // Neighbouring faces of one picture go in one draw.
    for (int first = 0; first < 6;) {
        int end = first + 1;
        while (end < 6 && sky[static_cast<size_t>(end)] == sky[static_cast<size_t>(first)]) ++end;
        glBindTexture(GL_TEXTURE_2D, sky[static_cast<size_t>(first)]);
        glDrawArrays(GL_TRIANGLES, first * 6, (end - first) * 6);
        ++stats_.drawCalls;
        first = end;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindSampler(1, 0);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    stats_.triangles += 12;
}

void SceneRenderer::drawItem(const Item& item, const scene::Scene& scene) {
    const scene::Material& m = *item.material;
    const bool blended = isBlended(m);
    // A scene without directional lights is lit by its first point light, if it has one.
    const scene::DirectionalLight* light = scene.lights.empty() ? nullptr : &scene.lights.front();
    const scene::PointLight* point = light || scene.pointLights.empty() ? nullptr : &scene.pointLights.front();
    const bool lit = m.lit && (light || point);
    const bool fog = m.fog && scene.fog.enabled;
    const GLuint tex = textureFor(m.textureName);
    const GLuint env = m.environmentStrength > 0 ? cubeFor(m.environmentMap) : 0;
    const scene::WaterMethod* water = m.water ? &*m.water : nullptr;
    const GLuint normals = water ? textureFor(water->normalMap) : 0;

    uint32_t features = 0;
    if (tex) features |= F_TEX;
    if (lit) features |= F_LIT;
    if (lit && point) features |= F_POINT_LIGHT;
    if (shadowsOn_ && m.receivesShadows && !item.billboard && mayBeShadowed(item)) features |= F_SHADOW | (softShadows_ ? uint32_t{F_SOFT_SHADOW} : 0u);
    // Surfaces that take no fog in a foggy scene share the fogged programs, with a fog that
    // never reaches them: fewer programs to build and hold, and the same picture.
    if (scene.fog.enabled) features |= F_FOG;
    if (env) features |= F_ENV;
    if (water) features |= F_WATER;
    if (normals) features |= F_NORMAL_MAP;
    if (blended) features |= F_BLENDED;
    if (m.alphaThreshold > 0) features |= F_ALPHA_TEST;
    if (blended || (tex && texCache_.hasClearTexels(tex))) features |= F_CLEAR_TEXELS;
    else if (tex && texCache_.hasSeeThroughTexels(tex)) features |= F_SEE_THROUGH_TEXELS;
    if (item.billboard || item.buffers->hasNormals) features |= F_NORMALS;
    if (item.billboard) features |= F_BILLBOARD;
    Variant* v = variantFor(features);
    if (!v) {
        ++stats_.skipped;
        return;
    }
    useVariant(*v);
    const Uniforms& u = v->u;

    glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(item.world));
    if (u.normalMat >= 0) {
        const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(item.world)));
        glUniformMatrix3fv(u.normalMat, 1, GL_FALSE, glm::value_ptr(normalMat));
    }
    if (item.billboard) glUniform2f(u.billboardSize, item.billboardW, item.billboardH);

    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
    if (tex) {
        const GLint wrap = m.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    }
    const glm::vec3 colour = rgb(m.color);
    glUniform4f(u.color, colour.r, colour.g, colour.b, static_cast<float>(std::clamp(m.alpha, 0.0, 1.0)));
    glUniform1f(u.alphaThreshold, static_cast<float>(std::max(0.0, m.alphaThreshold)));

    if (lit) {
        if (light) {
            glm::vec3 dir = toGlm(light->direction);
            dir = glm::dot(dir, dir) > 0 ? glm::normalize(-dir) : glm::vec3(0, 1, 0);
            glUniform3fv(u.lightDir, 1, glm::value_ptr(dir));
        } else {
            const glm::vec3 pos = toGlm(point->position);
            glUniform3fv(u.lightPos, 1, glm::value_ptr(pos));
        }
        const glm::vec3 lc = rgb(light ? light->color : point->color);
        glUniform3fv(u.lightColor, 1, glm::value_ptr(lc));
        const double lightAmbient = light ? light->ambient : point->ambient;
        glUniform1f(u.ambient, static_cast<float>(std::clamp(m.ambient * lightAmbient, 0.0, 1.0)));
        // The ambient colour tints the ambient share; its brightness is the ambient strength's job.
        glm::vec3 tint = rgb(m.ambientColor);
        const float top = std::max({tint.r, tint.g, tint.b});
        tint = top > 0 ? tint / top : glm::vec3(0);
        glUniform3fv(u.ambientTint, 1, glm::value_ptr(tint));
        glUniform1f(u.specular, static_cast<float>(std::clamp(m.specular, 0.0, 1.0)));
        glUniform1f(u.gloss, static_cast<float>(std::clamp(m.gloss, 1.0, 256.0)));
    }
    if (features & F_FOG) {
        if (fog) glUniform2f(u.fogRange, static_cast<float>(scene.fog.minDistance), static_cast<float>(scene.fog.maxDistance));
        else glUniform2f(u.fogRange, 1e30f, 2e30f); // the fog's share stays 0 everywhere
        const glm::vec3 fc = rgb(scene.fog.color);
        glUniform3fv(u.fogColor, 1, glm::value_ptr(fc));
    }
    if (env) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_CUBE_MAP, env);
        glUniform1f(u.envStrength, static_cast<float>(m.environmentStrength));
    }
    if (water) {
        // The map repeats every whole unit: only the fraction matters, and it keeps float precision.
        auto wrap = [](double x) { return static_cast<float>(x - std::floor(x)); };
        glUniform4f(u.waterOffsets, wrap(water->offsets[0][0]), wrap(water->offsets[0][1]), wrap(water->offsets[1][0]),
                    wrap(water->offsets[1][1]));
        glUniform1f(u.waterRepeat, water->repeatSize > 0 ? water->repeatSize : 200.0f);
        glUniform1f(u.reflectance, water->reflectance);
    }
    if (normals) {
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, normals);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }

    if (m.bothSides || item.billboard) glDisable(GL_CULL_FACE);
    else glEnable(GL_CULL_FACE);
    // Faces wind counter-clockwise seen from outside; the mirrored view shows them clockwise,
    // and a mirroring scale turns them round once more.
    glFrontFace(!item.billboard && glm::determinant(glm::mat3(item.world)) < 0 ? GL_CCW : GL_CW);

    glBindVertexArray(item.buffers->vao);
    glDrawRangeElements(GL_TRIANGLES, item.lowest, item.highest, item.count, GL_UNSIGNED_INT, indexOffset(item.first));
    ++stats_.drawCalls;
    if (features & F_SHADOW) ++stats_.shadowedDraws;
    stats_.triangles += item.count / 3;
}

void SceneRenderer::prepare(const scene::Scene& scene, const scene::Camera& camera, const Viewport& vp) {
    prepared_ = {};
    stats_ = {};
    if (!ready_ || vp.width <= 0 || vp.height <= 0 || !scene.root) return;
    frameTextures_.clear();
    frameCubes_.clear();
    if (++frames_ % 60 == 0) {
        meshes_.prune();
        texCache_.prune();
    }

    const glm::mat4 view = viewMatrix(camera);
    const glm::mat4 proj = projectionMatrix(camera, static_cast<double>(vp.width) / vp.height);
    opaque_.clear();
    blended_.clear();
    casters_.clear();
    // The six planes of the view volume (Gribb and Hartmann), normalised: a sphere is out when
    // it lies wholly behind one of them.
    const glm::mat4 clip = proj * view;
    const glm::mat4 t = glm::transpose(clip);
    frustum_ = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (glm::vec4& p : frustum_) p /= glm::length(glm::vec3(p));
    collect(*scene.root, glm::mat4(1), view);
    // Near to far saves shading hidden pixels; far to near lets blended ones mix correctly.
    std::stable_sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) { return a.depth < b.depth; });
    std::stable_sort(blended_.begin(), blended_.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });

    GLint frameBuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &frameBuffer);
    const scene::DirectionalLight* caster = scene.shadowLight ? &*scene.shadowLight
                                            : scene.lights.empty()  ? nullptr
                                                                    : &scene.lights.front();
    shadowsOn_ = shadows_ && caster && caster->castsShadows && drawShadowMap(*caster, camera, view, frameBuffer);
    frame_.view = view;
    frame_.invView = glm::inverse(view);
    frame_.proj = proj;
    frame_.eye = toGlm(camera.position);
    frame_.shadowDir = shadowsOn_ ? glm::normalize(-toGlm(caster->direction)) : glm::vec3(0, 1, 0);
    restoreState();
    prepared_ = {&scene, &camera, vp.width, vp.height};
}

void SceneRenderer::render(const scene::Scene& scene, const scene::Camera& camera, const Viewport& vp) {
    // What was prepared is used only for the same view: a camera moved since is gathered anew.
    const Prepared wanted{&scene, &camera, vp.width, vp.height};
    if (!(prepared_ == wanted) || viewMatrix(camera) != frame_.view ||
        projectionMatrix(camera, static_cast<double>(vp.width) / vp.height) != frame_.proj)
        prepare(scene, camera, vp);
    const bool ready = prepared_ == wanted;
    prepared_ = {};
    if (!ready) return;

    const int glY = vp.targetHeight > 0 ? vp.targetHeight - vp.y - vp.height : vp.y;
    glViewport(vp.x, glY, vp.width, vp.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vp.x, glY, vp.width, vp.height);
    glDepthMask(GL_TRUE);
    glClearDepthf(1.0f);
    // The view owns depth and stencil under it. Clearing both at once lets the driver fill the
    // combined buffer outright instead of keeping the stencil bits of every texel.
    glStencilMask(0xFF);
    glClearStencil(0);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glDisable(GL_STENCIL_TEST);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    const GpuTextureCache::FaceTextures sky = skyFor(scene.skyBox);
    if (!sky[0] && scene.fog.enabled) {
        // No sky to show: the fog's colour stands in for it, as far away things fade into it.
        const glm::vec3 c = rgb(scene.fog.color);
        glClearColor(c.r, c.g, c.b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    current_ = nullptr;
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, shadowsOn_ ? shadowTex_ : 0);

    glDisable(GL_BLEND);
    drawWaterDepth();
    for (const Item& item : opaque_) drawItem(item, scene);
    // The sky last of the opaque things: it fills only what they left uncovered.
    if (sky[0]) {
        drawSky(sky, frame_.view, frame_.proj);
        current_ = nullptr;
        glActiveTexture(GL_TEXTURE3);
        glBindTexture(GL_TEXTURE_2D, shadowsOn_ ? shadowTex_ : 0);
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const Item& item : blended_) drawItem(item, scene);
    restoreState();
}

void SceneRenderer::drawWaterDepth() {
    // Water is the dearest surface to shade, and the ground beneath it would be shaded first
    // wherever it is drawn first. Its depth alone, laid before anything else with a program
    // that only writes depth, keeps whatever it covers from being shaded. Water with holes in
    // its picture is left out: its depth would hide what shows through them. The depth laid
    // sits a little behind the water's own, so the water still passes over it when drawn.
    std::vector<Item> spans;
    for (const Item& item : opaque_) {
        const scene::Material& m = *item.material;
        if (!m.water || item.billboard || m.alphaThreshold > 0) continue;
        const GLuint tex = textureFor(m.textureName);
        if (tex && texCache_.hasClearTexels(tex)) continue;
        // The pieces of one mesh go as one draw over the run of indices they span: each draw
        // costs a software renderer more than the few hidden triangles between them. The
        // pieces between may reach any vertex of the mesh.
        auto same = [&](const Item& s) { return s.buffers == item.buffers && s.world == item.world; };
        auto it = std::find_if(spans.begin(), spans.end(), same);
        if (it == spans.end()) {
            Item& span = spans.emplace_back(item);
            span.lowest = 0;
            for (const GpuMeshCache::Chunk& c : item.buffers->chunks) span.highest = std::max(span.highest, c.highest);
        } else {
            const GLsizei end = std::max(it->first + it->count, item.first + item.count);
            it->first = std::min(it->first, item.first);
            it->count = end - it->first;
        }
    }
    if (spans.empty()) return;
    std::vector<const Item*> draws;
    for (const Item& span : spans) draws.push_back(&span);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 4.0f);
    glUseProgram(depthProgram_->id());
    current_ = nullptr;
    drawDepth(draws, frame_.proj * frame_.view);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(0.0f, 0.0f);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void SceneRenderer::restoreState() {
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
}

} // namespace plat::render3d
