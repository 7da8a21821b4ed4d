#pragma once
#include <GLES3/gl3.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/gfx/ShaderProgram.h"
#include "platform/image/Image.h"
#include "platform/render3d/GpuMeshCache.h"
#include "platform/render3d/GpuTextureCache.h"
#include "platform/render3d/Viewport.h"
#include "platform/scene/Billboard.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Material.h"
#include "platform/scene/Mesh.h"
#include "platform/scene/Scene.h"

namespace plat::render3d {

// Draws a scene from a camera into the current GL target (GL ES 3.0):
// - a perspective lens from the camera (vertical field of view, near and far planes) with the
//   aspect of the viewport; the camera looks from its position at lookAt, y up, with +x to the
//   right when it looks along +z (the courses' layout);
// - the sky box (a cube texture by name: +x, -x, +y, -y, +z, -z pictures) at infinity, after
//   the opaque meshes so that only what they leave uncovered is shaded;
//   without one (or when its pictures cannot make a cube) the fog colour fills the view when
//   there is fog, and the background stays otherwise;
// - opaque meshes front to back with depth test and back faces culled (both-sided materials
//   are not culled); large geometries in chunks, each left out when outside the view; then
//   blended ones (alpha blending or alpha below 1, billboards of such
//   materials included) back to front without writing depth;
// - flat lighting from the scene's first directional light: an ambient share (material ambient
//   times light ambient, tinted by the ambient colour) plus the rest by the face normal, and a
//   small highlight by the material's specular; a material that is not lit, or a scene without
//   lights, shows its texture and colour as they are;
// - soft shadows when that light casts them: a shadow map of the meshes that cast shadows,
//   within shadowRange of the point the camera looks at, filtered over two taps; only
//   materials that receive shadows show them, and a shadow dims the directional share only;
//   a receiver that no drawn caster lies over, seen along the light, is drawn without the
//   lookup;
// - linear fog by distance from the camera; an alpha threshold that cuts texels away; an
//   environment map mixed in by its strength; water (see WaterMethod) for materials that have it.
// Textures come by name from the texture source, once per name for the renderer's life (the
// source need not keep the picture once it is uploaded), repeat or clamp as the material says,
// and use mipmaps; v = 0 is the picture's bottom row.
// Node transforms: translate, then rotate about z, y, x (degrees), then scale.
class SceneRenderer {
public:
    using TextureSource = std::function<ImagePtr(const std::string&)>;
    using CubeSource = std::function<std::array<ImagePtr, 6>(const std::string&)>;

    struct Stats {
        int drawCalls = 0;
        int triangles = 0;
        int skipped = 0; // meshes without drawable geometry
        int culled = 0;  // chunks outside the view
        int shadowDraws = 0; // of the draw calls, those into the shadow map
        int shadowedDraws = 0; // of the scene's draw calls, those that look the shadow up
        bool stillMapDrawn = false; // the still casters' map was drawn again this frame
    };

    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Needs the GL context. False with *error set when the shaders cannot be built.
    bool init(std::string* error);
    bool ready() const { return ready_; }

    void setTextureSource(TextureSource source) { textures_ = std::move(source); }
    void setCubeSource(CubeSource source) { cubes_ = std::move(source); }
    // Cube names whose pictures never change (a course's sky): each is asked of the source once,
    // and its pictures may go once uploaded. Others are asked for every frame.
    void setFixedCubes(std::function<bool(const std::string&)> fixed) { fixedCubes_ = std::move(fixed); }
    // Shadows on or off (on by default); the half size of the shadowed square in world units.
    void setShadows(bool on) { shadows_ = on; }
    void setShadowRange(double halfSize) { shadowRange_ = halfSize > 1 ? halfSize : 1; }
    // The shadow map's side in texels (256 to 2048): its cost on the GPU against its detail.
    void setShadowMapSize(int texels);
    // Two filtered taps per shadowed pixel (softer edges) instead of one.
    void setSoftShadows(bool on) { softShadows_ = on; }
    int shadowMapSize() const { return shadowSize_; }
    static constexpr int kShadowSize = 512;

    // Moves the renderer's own clock (the waves of water without a normal map) on by the
    // caller's frame time.
    void advance(double seconds) { time_ += static_cast<float>(seconds > 0 ? seconds : 0); }
    double time() const { return time_; }

    // Draws into the viewport of the bound framebuffer. Clears depth and stencil inside the
    // viewport only; leaves colour, and restores the state the 2D renderer starts from (no
    // depth test, no culling, no scissor, blending for premultiplied alpha, no program or
    // vertex array bound).
    void render(const scene::Scene& scene, const scene::Camera& camera, const Viewport& viewport);
    // The first half of render() on its own: gathers what the view shows and draws its shadow
    // maps into the renderer's own targets, leaving the bound framebuffer as it was. The next
    // render() of the same scene, camera and viewport size then only draws the view. A frame
    // that calls this before it clears its target lets the driver take the clear and the
    // view's drawing as one pass over the target, instead of finishing the clear on its own
    // before the shadow maps.
    void prepare(const scene::Scene& scene, const scene::Camera& camera, const Viewport& viewport);

    // A geometry edited in place (beyond the sizes the cache notices) is sent again.
    void invalidate(const scene::Geometry& geometry) { meshes_.invalidate(geometry); }
    // Frees every GL object now (needs the context); the renderer can be used again after init.
    void releaseGpu();

    const Stats& stats() const { return stats_; }
    const GpuMeshCache& meshCache() const { return meshes_; }
    const GpuTextureCache& textureCache() const { return texCache_; }

    // The transforms used for drawing.
    static glm::mat4 localMatrix(const scene::Node& node);
    static glm::mat4 viewMatrix(const scene::Camera& camera);
    static glm::mat4 projectionMatrix(const scene::Camera& camera, double aspect);

private:
    struct Item {
        const scene::Node* node = nullptr;
        const scene::Material* material = nullptr;
        const GpuMeshCache::Buffers* buffers = nullptr;
        glm::mat4 world{1};
        bool billboard = false;
        float billboardW = 0, billboardH = 0;
        float depth = 0; // distance along the view direction
        glm::vec3 centre{0}; // of the bounds, in the world
        float radius = 0;
        GLsizei first = 0, count = 0; // the chunk's run of indices
        GLuint lowest = 0, highest = 0; // and the vertices they reach
    };
    // Locations of the main program's uniforms, looked up once after linking.
    struct Uniforms {
        GLint model, normalMat, view, invView, proj, billboardSize, shadowMat;
        GLint tex, shadowMap, shadowTexel, shadowNormalOffset, envMap, normalMap, color, alphaThreshold;
        GLint lightDir, lightPos, shadowDir, lightColor, ambient, ambientTint, specular, gloss, camPos;
        GLint fogRange, fogColor, envStrength;
        GLint waterOffsets, waterRepeat, reflectance, time;
        void locate(const ShaderProgram& p);
    };
    void collect(const scene::Node& node, const glm::mat4& parent, const glm::mat4& view);
    bool inView(const glm::vec3& centre, float radius) const;
    // A caster as it lands in the shadow map: its buffer's upload, its run of indices and its
    // transform. One drawn alike kStillFrames times running is still.
    struct CasterKey {
        uint64_t serial = 0;
        GLsizei first = 0, count = 0;
        std::array<float, 16> world{};
        bool operator<(const CasterKey& o) const;
        bool operator==(const CasterKey& o) const;
    };
    static CasterKey keyOf(const Item& item);
    bool ensureDepthTarget(GLuint& fbo, GLuint& tex, int size);
    bool ensureShadowMap();
    // Draws the items with the depth-only program, which must be in use.
    void drawDepth(const std::vector<const Item*>& items, const glm::mat4& viewProj);
    bool drawShadowMap(const scene::DirectionalLight& light, const scene::Camera& camera, const glm::mat4& view,
                       GLint frameBuffer);
    void drawSky(const GpuTextureCache::FaceTextures& sky, const glm::mat4& view, const glm::mat4& proj);
    void drawItem(const Item& item, const scene::Scene& scene);
    void drawWaterDepth();
    bool mayBeShadowed(const Item& item) const;
    GLuint textureFor(const std::string& name);
    // The reflection cube of that name, with its smaller levels (0 when there is none).
    GLuint cubeFor(const std::string& name);
    // The sky box of that name as flat face textures (all 0 when there is none).
    GpuTextureCache::FaceTextures skyFor(const std::string& name);
    void restoreState();

    bool ready_ = false;
    // One program per set of features (see the shader's defines), built on first use.
    struct Variant {
        std::unique_ptr<ShaderProgram> program; // null: it does not build here
        Uniforms u{};
        long frame = -1; // the frame whose shared uniforms it holds
    };
    Variant* buildVariant(uint32_t features, std::string* error);
    Variant* variantFor(uint32_t features);
    void useVariant(Variant& v);
    std::map<uint32_t, Variant> variants_;
    Variant* current_ = nullptr;
    struct FrameState {
        glm::mat4 view{1}, invView{1}, proj{1};
        glm::vec3 eye{0}, shadowDir{0, 1, 0};
    } frame_;
    std::unique_ptr<ShaderProgram> skyProgram_, depthProgram_;
    GLint skyViewRot_ = -1, skyProj_ = -1, skySampler_ = -1, depthMvp_ = -1;
    GLuint skyVao_ = 0, skyVbo_ = 0, skyFilter_ = 0;
    GLuint shadowFbo_ = 0, shadowTex_ = 0;
    // Still casters (the course) are drawn into a map twice the side of the frame's, around an
    // anchor; each frame copies its light box out of it and draws only what moves on top. It
    // is drawn again when the box nears its edge, the light changes or a still caster moves.
    GLuint stillFbo_ = 0, stillTex_ = 0;
    bool stillBroken_ = false, stillValid_ = false;
    glm::mat4 lightView_{1}; // the light's frame at the anchor
    glm::vec3 stillDir_{0};
    double stillRange_ = 0;
    int stillSize_ = 0;
    float stillEps_ = -1;
    static constexpr int kStillFrames = 4;
    std::vector<std::pair<CasterKey, int>> lastCasters_; // sorted, with the frames each was seen alike
    std::vector<CasterKey> stillCasters_;
    glm::vec2 boxCentre_{0}; // the frame's light box, in lightView_ space
    bool boxValid_ = false;
    std::vector<glm::vec3> footprints_; // the casters drawn across the box: x, y (lightView_) and radius
    bool shadows_ = true, shadowsOn_ = false, shadowsBroken_ = false;
    double shadowRange_ = 500;
    int shadowSize_ = kShadowSize;
    bool softShadows_ = true;
    bool finishShadowPass_ = false; // waited for before the view samples the map (see init)
    glm::mat4 shadowMatrix_{1};
    TextureSource textures_;
    CubeSource cubes_;
    std::function<bool(const std::string&)> fixedCubes_;
    GpuMeshCache meshes_;
    GpuTextureCache texCache_;
    std::shared_ptr<scene::Geometry> quad_; // billboards
    std::map<std::string, GLuint> frameTextures_, frameCubes_; // names resolved this frame
    std::vector<Item> opaque_, blended_, casters_;
    std::array<glm::vec4, 6> frustum_{};
    // What the last prepare() was for; empty once render() has drawn it.
    struct Prepared {
        const scene::Scene* scene = nullptr;
        const scene::Camera* camera = nullptr;
        int width = 0, height = 0;
        bool operator==(const Prepared& o) const = default;
    } prepared_;
    Stats stats_;
    long frames_ = 0;
    float time_ = 0;
};

} // namespace plat::render3d
