#include "platform/render3d/SceneRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

namespace plat::render3d {

namespace {
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform mat4 uView;
uniform mat4 uInvView;
uniform mat4 uProj;
uniform int uBillboard;
uniform vec2 uBillboardSize;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 viewPos;
    if (uBillboard == 1) {
        // Stays square to the screen: offsets are taken in view space around the centre.
        viewPos = uView * uModel * vec4(0.0, 0.0, 0.0, 1.0);
        viewPos.xy += aPos.xy * uBillboardSize;
        vWorld = (uInvView * viewPos).xyz;
        vNormal = (uInvView * vec4(0.0, 0.0, 1.0, 0.0)).xyz;
    } else {
        vec4 world = uModel * vec4(aPos, 1.0);
        vWorld = world.xyz;
        vNormal = uNormalMat * aNormal;
        viewPos = uView * world;
    }
    vUv = aUv;
    gl_Position = uProj * viewPos;
}
)";

const char* kFragment = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform mat4 uShadowMat;
uniform float uShadowNormalOffset;
uniform sampler2D uTex;
uniform highp sampler2DShadow uShadowMap;
uniform int uShadow;
uniform float uShadowTexel;
uniform samplerCube uEnvMap;
uniform sampler2D uNormalMap;
uniform int uHasTex;
uniform vec4 uColor;
uniform float uAlphaThreshold;
uniform int uHasNormals;
uniform int uLit;
uniform vec3 uLightDir;      // towards the light
uniform vec3 uShadowDir;     // towards the light that casts the shadows
uniform int uPointLight;     // lit from uLightPos instead of along uLightDir
uniform vec3 uLightPos;
uniform vec3 uLightColor;
uniform float uAmbient;
uniform vec3 uAmbientTint;
uniform float uSpecular;
uniform float uGloss;
uniform vec3 uCamPos;
uniform int uFog;
uniform vec2 uFogRange;
uniform vec3 uFogColor;
uniform int uEnv;
uniform float uEnvStrength;
uniform int uWater;
uniform int uHasNormalMap;
uniform vec4 uWaterOffsets;
uniform float uWaterRepeat;
uniform float uReflectance;
uniform float uTime;
uniform int uBlended;
out vec4 fragColor;
void main() {
    vec4 base = uHasTex == 1 ? texture(uTex, vec2(vUv.x, 1.0 - vUv.y)) : vec4(1.0);
    base *= vec4(uColor.rgb * uColor.a, uColor.a);
    if (base.a < uAlphaThreshold || base.a <= 0.0) discard;
    vec3 rgb = base.rgb / base.a;

    vec3 toCam = uCamPos - vWorld;
    vec3 V = normalize(toCam);
    vec3 n = uHasNormals == 1 ? vNormal : cross(dFdx(vWorld), dFdy(vWorld));
    n = normalize(n);
    if (dot(n, toCam) < 0.0) n = -n; // both-sided faces light from the side we see
    if (uWater == 1) {
        vec2 p = vWorld.xz / uWaterRepeat;
        vec2 d;
        if (uHasNormalMap == 1) {
            vec3 a = texture(uNormalMap, p + uWaterOffsets.xy).rgb * 2.0 - 1.0;
            vec3 b = texture(uNormalMap, p * 1.37 + uWaterOffsets.zw).rgb * 2.0 - 1.0;
            d = (a.xy + b.xy) * 0.5;
        } else {
            d = vec2(sin(vWorld.x * 0.05 + uTime * 1.3) + sin(vWorld.z * 0.08 + uTime * 0.9),
                     cos(vWorld.z * 0.06 - uTime * 1.1) + sin((vWorld.x + vWorld.z) * 0.03 + uTime)) * 0.15;
        }
        n = normalize(n + vec3(d.x, 0.0, d.y) * 0.5);
    }

    // Share of the shadow light that reaches this point: four filtered taps a texel and a half
    // apart give a soft edge about three texels wide.
    float sunlit = 1.0;
    if (uShadow == 1 && dot(n, uShadowDir) > 0.0) {
        // Looked up a little off the surface along its normal: sloped faces do not shadow
        // themselves between the filter taps.
        vec4 sp4 = uShadowMat * vec4(vWorld + n * uShadowNormalOffset, 1.0);
        vec3 sp = sp4.xyz / sp4.w;
        if (sp.x > 0.0 && sp.x < 1.0 && sp.y > 0.0 && sp.y < 1.0 && sp.z < 1.0) {
            float d = 1.5 * uShadowTexel;
            sunlit = (texture(uShadowMap, vec3(sp.xy + vec2(-d, -d), sp.z)) +
                      texture(uShadowMap, vec3(sp.xy + vec2(d, -d), sp.z)) +
                      texture(uShadowMap, vec3(sp.xy + vec2(-d, d), sp.z)) +
                      texture(uShadowMap, vec3(sp.xy + vec2(d, d), sp.z))) * 0.25;
        }
    }
    if (uLit == 0 && uShadow == 1) rgb *= mix(0.55, 1.0, sunlit); // shadows on an unlit surface
    if (uLit == 1) {
        vec3 L = uPointLight == 1 ? normalize(uLightPos - vWorld) : uLightDir;
        float ndl = max(dot(n, L), 0.0) * mix(0.35, 1.0, sunlit);
        rgb *= uAmbient * uAmbientTint + (1.0 - uAmbient) * uLightColor * ndl;
        vec3 h = normalize(L + V);
        rgb += uSpecular * uLightColor * pow(max(dot(n, h), 0.0), uGloss) * step(0.0, dot(n, L));
    }
    if (uEnv == 1) {
        vec3 env = texture(uEnvMap, reflect(-V, n)).rgb;
        float k = uEnvStrength;
        if (uWater == 1) k *= uReflectance + (1.0 - uReflectance) * pow(1.0 - max(dot(n, V), 0.0), 5.0);
        rgb = mix(rgb, env, clamp(k, 0.0, 1.0));
    }
    if (uFog == 1) {
        float f = clamp((length(toCam) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.0001), 0.0, 1.0);
        rgb = mix(rgb, uFogColor, f);
    }
    rgb = clamp(rgb, 0.0, 1.0);
    fragColor = uBlended == 1 ? vec4(rgb * base.a, base.a) : vec4(rgb, 1.0);
}
)";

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
uniform mat4 uViewRot;
uniform mat4 uProj;
out vec3 vDir;
void main() {
    vDir = aPos;
    vec4 p = uProj * uViewRot * vec4(aPos, 1.0);
    gl_Position = p.xyww; // at the far plane: behind everything
}
)";

const char* kSkyFragment = R"(#version 300 es
precision mediump float;
in vec3 vDir;
uniform samplerCube uSky;
out vec4 fragColor;
void main() { fragColor = vec4(texture(uSky, vDir).rgb, 1.0); }
)";

glm::vec3 rgb(uint32_t c) {
    return {((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, (c & 0xFF) / 255.0f};
}

glm::vec3 toGlm(const scene::Vec3& v) { return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)}; }

bool isBlended(const scene::Material& m) { return m.alphaBlending || m.alpha < 1; }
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
    billboard = p.uniform("uBillboard");
    billboardSize = p.uniform("uBillboardSize");
    shadowMat = p.uniform("uShadowMat");
    tex = p.uniform("uTex");
    shadowMap = p.uniform("uShadowMap");
    shadow = p.uniform("uShadow");
    shadowTexel = p.uniform("uShadowTexel");
    shadowNormalOffset = p.uniform("uShadowNormalOffset");
    envMap = p.uniform("uEnvMap");
    normalMap = p.uniform("uNormalMap");
    hasTex = p.uniform("uHasTex");
    color = p.uniform("uColor");
    alphaThreshold = p.uniform("uAlphaThreshold");
    hasNormals = p.uniform("uHasNormals");
    lit = p.uniform("uLit");
    lightDir = p.uniform("uLightDir");
    pointLight = p.uniform("uPointLight");
    lightPos = p.uniform("uLightPos");
    shadowDir = p.uniform("uShadowDir");
    lightColor = p.uniform("uLightColor");
    ambient = p.uniform("uAmbient");
    ambientTint = p.uniform("uAmbientTint");
    specular = p.uniform("uSpecular");
    gloss = p.uniform("uGloss");
    camPos = p.uniform("uCamPos");
    fog = p.uniform("uFog");
    fogRange = p.uniform("uFogRange");
    fogColor = p.uniform("uFogColor");
    env = p.uniform("uEnv");
    envStrength = p.uniform("uEnvStrength");
    water = p.uniform("uWater");
    hasNormalMap = p.uniform("uHasNormalMap");
    waterOffsets = p.uniform("uWaterOffsets");
    waterRepeat = p.uniform("uWaterRepeat");
    reflectance = p.uniform("uReflectance");
    time = p.uniform("uTime");
    blended = p.uniform("uBlended");
}

bool SceneRenderer::init(std::string* error) {
    if (ready_) return true;
    if (!SDL_GL_GetCurrentContext()) {
        if (error) *error = "no GL context";
        return false;
    }
    std::string why;
    program_ = std::make_unique<ShaderProgram>();
    skyProgram_ = std::make_unique<ShaderProgram>();
    depthProgram_ = std::make_unique<ShaderProgram>();
    if (!program_->build(kVertex, kFragment, &why) || !skyProgram_->build(kSkyVertex, kSkyFragment, &why) ||
        !depthProgram_->build(kDepthVertex, kDepthFragment, &why)) {
        if (error) *error = "3D view: " + why;
        releaseGpu();
        return false;
    }
    u_.locate(*program_);
    skyViewRot_ = skyProgram_->uniform("uViewRot");
    skyProj_ = skyProgram_->uniform("uProj");
    skySampler_ = skyProgram_->uniform("uSky");
    depthMvp_ = depthProgram_->uniform("uLightMvp");
    // The sky cube: 36 corners of a cube seen from inside (culling is off for it).
    const float c[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}};
    const int faces[6][4] = {{0, 1, 2, 3}, {5, 4, 7, 6}, {4, 0, 3, 7}, {1, 5, 6, 2}, {3, 2, 6, 7}, {4, 5, 1, 0}};
    std::vector<float> v;
    for (auto& f : faces)
        for (int i : {0, 1, 2, 0, 2, 3}) v.insert(v.end(), {c[f[i]][0], c[f[i]][1], c[f[i]][2]});
    glGenVertexArrays(1, &skyVao_);
    glGenBuffers(1, &skyVbo_);
    glBindVertexArray(skyVao_);
    glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    ready_ = true;
    return true;
}

void SceneRenderer::releaseGpu() {
    meshes_.clear();
    texCache_.clear();
    frameTextures_.clear();
    frameCubes_.clear();
    // The programs delete themselves while a context is current.
    program_.reset();
    skyProgram_.reset();
    depthProgram_.reset();
    if (SDL_GL_GetCurrentContext()) {
        if (skyVbo_) glDeleteBuffers(1, &skyVbo_);
        if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
        if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
        if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    }
    skyVao_ = skyVbo_ = shadowFbo_ = shadowTex_ = 0;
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
    GLuint id = texCache_.texture(textures_(name));
    frameTextures_[name] = id;
    return id;
}

GLuint SceneRenderer::cubeFor(const std::string& name) {
    if (name.empty() || !cubes_) return 0;
    auto it = frameCubes_.find(name);
    if (it != frameCubes_.end()) return it->second;
    GLuint id = texCache_.cube(cubes_(name));
    frameCubes_[name] = id;
    return id;
}

void SceneRenderer::collect(const scene::Node& node, const glm::mat4& parent, const glm::mat4& view,
                            std::vector<Item>& opaque, std::vector<Item>& blended) {
    if (!node.visible) return;
    const glm::mat4 world = parent * localMatrix(node);
    Item item;
    item.node = &node;
    item.world = world;
    glm::vec3 centre(0);
    if (auto* b = dynamic_cast<const scene::Billboard*>(&node)) {
        if (b->material && b->width > 0 && b->height > 0) {
            item.material = b->material.get();
            item.billboard = true;
            item.billboardW = static_cast<float>(b->width * glm::length(glm::vec3(world[0])));
            item.billboardH = static_cast<float>(b->height * glm::length(glm::vec3(world[1])));
            item.buffers = meshes_.buffers(quad_);
        }
    } else if (auto* m = dynamic_cast<const scene::Mesh*>(&node)) {
        if (m->material && m->geometry) {
            item.material = m->material.get();
            item.buffers = meshes_.buffers(m->geometry);
            if (!item.buffers) ++stats_.skipped;
            else centre = (item.buffers->boundsMin + item.buffers->boundsMax) * 0.5f;
        }
    }
    if (item.material && item.buffers) {
        item.centre = glm::vec3(world * glm::vec4(centre, 1));
        if (!item.billboard) {
            const float scale = std::max({glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])),
                                          glm::length(glm::vec3(world[2]))});
            item.radius = glm::length(item.buffers->boundsMax - item.buffers->boundsMin) * 0.5f * scale;
        }
        const glm::vec4 c = view * glm::vec4(item.centre, 1);
        item.depth = -c.z;
        (isBlended(*item.material) ? blended : opaque).push_back(item);
    }
    for (const auto& child : node.children()) collect(*child, world, view, opaque, blended);
}

bool SceneRenderer::ensureShadowMap() {
    if (shadowFbo_) return true;
    glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!ok) {
        glDeleteFramebuffers(1, &shadowFbo_);
        glDeleteTextures(1, &shadowTex_);
        shadowFbo_ = shadowTex_ = 0;
        shadowsBroken_ = true; // no depth textures here: draw without shadows from now on
    }
    return ok;
}

bool SceneRenderer::drawShadowMap(const scene::DirectionalLight& light, const scene::Camera& camera,
                                  const glm::mat4& view, GLint frameBuffer) {
    if (shadowsBroken_ || !ensureShadowMap()) return false;
    glm::vec3 dir = toGlm(light.direction);
    if (glm::dot(dir, dir) <= 0) return false;
    dir = glm::normalize(dir);
    // The light's box follows what the camera looks at; shadows further off are not drawn.
    glm::vec3 centre = toGlm(camera.lookAt);
    if (glm::dot(centre - toGlm(camera.position), centre - toGlm(camera.position)) < 1e-6f)
        centre = glm::vec3(glm::inverse(view) * glm::vec4(0, 0, -300, 1));
    const float r = static_cast<float>(shadowRange_);
    glm::vec3 up = std::fabs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 lightView = glm::lookAt(centre - dir * (2 * r), centre, up);
    const glm::mat4 lightProj = glm::ortho(-r, r, -r, r, 0.0f, 4 * r);
    const glm::mat4 lightVp = lightProj * lightView;
    // From clip space to the map's [0, 1] texture and depth range.
    const glm::mat4 bias = glm::translate(glm::mat4(1), glm::vec3(0.5f)) * glm::scale(glm::mat4(1), glm::vec3(0.5f));
    shadowMatrix_ = bias * lightVp;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, kShadowSize, kShadowSize);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE); // thin and open models cast too
    glEnable(GL_POLYGON_OFFSET_FILL);
    const float eps = static_cast<float>(std::clamp(light.shadowEpsilon, 0.0, 16.0));
    glPolygonOffset(2.0f * eps, 4.0f * eps);
    glUseProgram(depthProgram_->id());
    const GLint loc = depthMvp_;
    for (const Item& item : opaque_) {
        if (item.billboard || !item.node->castsShadows) continue;
        if (glm::length(item.centre - centre) > 2 * r + item.radius) continue; // outside the light's box
        const glm::mat4 mvp = lightVp * item.world;
        glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(mvp));
        glBindVertexArray(item.buffers->vao);
        glDrawElements(GL_TRIANGLES, item.buffers->indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(frameBuffer));
    return true;
}

void SceneRenderer::drawSky(const scene::Scene& scene, const glm::mat4& view, const glm::mat4& proj) {
    GLuint sky = cubeFor(scene.skyBox);
    if (!sky) {
        // No sky to show: the fog's colour stands in for it, as far away things fade into it.
        if (scene.fog.enabled) {
            const glm::vec3 c = rgb(scene.fog.color);
            glClearColor(c.r, c.g, c.b, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        return;
    }
    glUseProgram(skyProgram_->id());
    glm::mat4 rot = glm::mat4(glm::mat3(view));
    glUniformMatrix4fv(skyViewRot_, 1, GL_FALSE, glm::value_ptr(rot));
    glUniformMatrix4fv(skyProj_, 1, GL_FALSE, glm::value_ptr(proj));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_CUBE_MAP, sky);
    glUniform1i(skySampler_, 1);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 36);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    ++stats_.drawCalls;
    stats_.triangles += 12;
}

void SceneRenderer::drawItem(const Item& item, const scene::Scene& scene) {
    const scene::Material& m = *item.material;
    const bool blended = isBlended(m);
    glUniformMatrix4fv(u_.model, 1, GL_FALSE, glm::value_ptr(item.world));
    const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(item.world)));
    glUniformMatrix3fv(u_.normalMat, 1, GL_FALSE, glm::value_ptr(normalMat));
    glUniform1i(u_.billboard, item.billboard ? 1 : 0);
    glUniform2f(u_.billboardSize, item.billboardW, item.billboardH);

    GLuint tex = textureFor(m.textureName);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
    if (tex) {
        const GLint wrap = m.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    }
    glUniform1i(u_.hasTex, tex ? 1 : 0);
    const glm::vec3 colour = rgb(m.color);
    glUniform4f(u_.color, colour.r, colour.g, colour.b, static_cast<float>(std::clamp(m.alpha, 0.0, 1.0)));
    glUniform1f(u_.alphaThreshold, static_cast<float>(std::max(0.0, m.alphaThreshold)));
    glUniform1i(u_.hasNormals, item.billboard || item.buffers->hasNormals ? 1 : 0);

    const scene::DirectionalLight* light = scene.lights.empty() ? nullptr : &scene.lights.front();
    const scene::PointLight* point = light || scene.pointLights.empty() ? nullptr : &scene.pointLights.front();
    const bool lit = m.lit && (light || point);
    glUniform1i(u_.lit, lit ? 1 : 0);
    glUniform1i(u_.pointLight, lit && point ? 1 : 0);
    if (lit) {
        glm::vec3 dir(0, 1, 0);
        if (light) {
            dir = toGlm(light->direction);
            dir = glm::dot(dir, dir) > 0 ? glm::normalize(-dir) : glm::vec3(0, 1, 0);
        } else {
            const glm::vec3 pos = toGlm(point->position);
            glUniform3fv(u_.lightPos, 1, glm::value_ptr(pos));
        }
        glUniform3fv(u_.lightDir, 1, glm::value_ptr(dir));
        const glm::vec3 lc = rgb(light ? light->color : point->color);
        glUniform3fv(u_.lightColor, 1, glm::value_ptr(lc));
        const double lightAmbient = light ? light->ambient : point->ambient;
        glUniform1f(u_.ambient, static_cast<float>(std::clamp(m.ambient * lightAmbient, 0.0, 1.0)));
        // The ambient colour tints the ambient share; its brightness is the ambient strength's job.
        glm::vec3 tint = rgb(m.ambientColor);
        const float top = std::max({tint.r, tint.g, tint.b});
        tint = top > 0 ? tint / top : glm::vec3(0);
        glUniform3fv(u_.ambientTint, 1, glm::value_ptr(tint));
        glUniform1f(u_.specular, static_cast<float>(std::clamp(m.specular, 0.0, 1.0)));
        glUniform1f(u_.gloss, static_cast<float>(std::clamp(m.gloss, 1.0, 256.0)));
    }

    const bool fog = m.fog && scene.fog.enabled;
    glUniform1i(u_.fog, fog ? 1 : 0);
    if (fog) {
        glUniform2f(u_.fogRange, static_cast<float>(scene.fog.minDistance), static_cast<float>(scene.fog.maxDistance));
        const glm::vec3 fc = rgb(scene.fog.color);
        glUniform3fv(u_.fogColor, 1, glm::value_ptr(fc));
    }

    GLuint env = m.environmentStrength > 0 ? cubeFor(m.environmentMap) : 0;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_CUBE_MAP, env);
    glUniform1i(u_.env, env ? 1 : 0);
    glUniform1f(u_.envStrength, static_cast<float>(m.environmentStrength));

    const scene::WaterMethod* water = m.water ? &*m.water : nullptr;
    glUniform1i(u_.water, water ? 1 : 0);
    GLuint normals = 0;
    if (water) {
        normals = textureFor(water->normalMap);
        // The map repeats every whole unit: only the fraction matters, and it keeps float precision.
        auto wrap = [](double v) { return static_cast<float>(v - std::floor(v)); };
        glUniform4f(u_.waterOffsets, wrap(water->offsets[0][0]), wrap(water->offsets[0][1]), wrap(water->offsets[1][0]),
                    wrap(water->offsets[1][1]));
        glUniform1f(u_.waterRepeat, water->repeatSize > 0 ? water->repeatSize : 200.0f);
        glUniform1f(u_.reflectance, water->reflectance);
    }
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, normals);
    if (normals) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
    glUniform1i(u_.hasNormalMap, normals ? 1 : 0);
    glUniform1i(u_.blended, blended ? 1 : 0);
    glUniform1i(u_.shadow, shadowsOn_ && m.receivesShadows && !item.billboard ? 1 : 0);

    if (m.bothSides || item.billboard) glDisable(GL_CULL_FACE);
    else glEnable(GL_CULL_FACE);
    // Faces wind counter-clockwise seen from outside; the mirrored view shows them clockwise,
    // and a mirroring scale turns them round once more.
    glFrontFace(!item.billboard && glm::determinant(glm::mat3(item.world)) < 0 ? GL_CCW : GL_CW);

    glBindVertexArray(item.buffers->vao);
    glDrawElements(GL_TRIANGLES, item.buffers->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    stats_.triangles += item.buffers->indexCount / 3;
}

void SceneRenderer::render(const scene::Scene& scene, const scene::Camera& camera, const Viewport& vp) {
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
    collect(*scene.root, glm::mat4(1), view, opaque_, blended_);
    // Near to far saves shading hidden pixels; far to near lets blended ones mix correctly.
    std::stable_sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) { return a.depth < b.depth; });
    std::stable_sort(blended_.begin(), blended_.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });

    GLint frameBuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &frameBuffer);
    const scene::DirectionalLight* caster = scene.shadowLight ? &*scene.shadowLight
                                            : scene.lights.empty()  ? nullptr
                                                                    : &scene.lights.front();
    shadowsOn_ = shadows_ && caster && caster->castsShadows && drawShadowMap(*caster, camera, view, frameBuffer);

    const int glY = vp.targetHeight > 0 ? vp.targetHeight - vp.y - vp.height : vp.y;
    glViewport(vp.x, glY, vp.width, vp.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vp.x, glY, vp.width, vp.height);
    glDepthMask(GL_TRUE);
    glClearDepthf(1.0f);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_STENCIL_TEST);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    drawSky(scene, view, proj);

    glUseProgram(program_->id());
    glUniformMatrix4fv(u_.view, 1, GL_FALSE, glm::value_ptr(view));
    const glm::mat4 invView = glm::inverse(view);
    glUniformMatrix4fv(u_.invView, 1, GL_FALSE, glm::value_ptr(invView));
    glUniformMatrix4fv(u_.proj, 1, GL_FALSE, glm::value_ptr(proj));
    const glm::vec3 eye = toGlm(camera.position);
    glUniform3fv(u_.camPos, 1, glm::value_ptr(eye));
    glUniform1f(u_.time, time_);
    glUniform1i(u_.tex, 0);
    glUniform1i(u_.envMap, 1);
    glUniform1i(u_.normalMap, 2);
    glUniform1i(u_.shadowMap, 3);
    glUniform1f(u_.shadowTexel, 1.0f / kShadowSize);
    glUniform1f(u_.shadowNormalOffset, static_cast<float>(3.0 * shadowRange_ / kShadowSize)); // 1.5 texels
    glUniformMatrix4fv(u_.shadowMat, 1, GL_FALSE, glm::value_ptr(shadowMatrix_));
    if (shadowsOn_) {
        const glm::vec3 towards = glm::normalize(-toGlm(caster->direction));
        glUniform3fv(u_.shadowDir, 1, glm::value_ptr(towards));
    }
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, shadowsOn_ ? shadowTex_ : 0);

    glDisable(GL_BLEND);
    for (const Item& item : opaque_) drawItem(item, scene);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const Item& item : blended_) drawItem(item, scene);
    restoreState();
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
