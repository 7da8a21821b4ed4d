/*
 * Shows 2D content on a plane in a 3D scene. Text and images go through draw, which renders them
 * offscreen, reads the pixels back and converts them, while setTexture skips the rendering and
 * copies a ready picture. Both end in show, which registers the picture under the label's own
 * texture name and sizes the plane; a 3D view then fetches it by that name through picture(). draw
 * needs a current renderer and its GL context.
 */
#include "util/gui/Label3D.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/display/Bitmap.h"
#include "platform/gfx/Renderer.h"
#include "util/gui/StdLabel.h"
#include "util/misc/Debug.h"

namespace {
// Weak references, so the registry keeps no picture alive; the label's _shown does that.
std::map<std::string, std::weak_ptr<const plat::Image>>& shownPictures() {
    static std::map<std::string, std::weak_ptr<const plat::Image>> m;
    return m;
}

// 100 gives 128, 128 stays 128 and 128.5 gives 256; the result stops at 16384.
int nextPowerOfTwo(double v) {
    int p = 1;
    while (p < v && p < (1 << 14)) p <<= 1;
    return p;
}
} // namespace

Label3D::Label3D() : Mesh(plat::scene::Geometry::plane(SIZE, SIZE), std::make_shared<plat::scene::Material>()) {
    static long serial = 0;
    // The serial keeps growing and is not reused, so no two labels share a registry key.
    _id = TEXTURE_PREFIX + std::to_string(++serial);
    material->name = _id;
    material->alphaBlending = true;
    material->lit = false;
    castsShadows = false;
}

Label3D::~Label3D() { shownPictures().erase(_id); }

plat::ImagePtr Label3D::picture(const std::string& textureName) {
    auto it = shownPictures().find(textureName);
    return it == shownPictures().end() ? nullptr : it->second.lock();
}

void Label3D::show(const plat::ImagePtr& picture, double width, double height) {
    // A new picture each time: a 3D view keeps textures by picture, so this one is sent anew.
    _shown = picture;
    shownPictures()[_id] = _shown;
    material->textureName = _id;
    // The plane is 100 units wide, so a picture 250 pixels wide gets scale 2.5.
    scale = {width / SIZE, height / SIZE, 1};
}

void Label3D::resetUVs() { geometry->uvs = {0, 1, 1, 1, 1, 0, 0, 0}; }

// Works on the current coordinates, so repeated calls add up; draw therefore calls resetUVs first.
void Label3D::scaleUVs(double u, double v) {
    // v = 0 is the picture's bottom row: scale towards the top edge (v = 1).
    auto& uvs = geometry->uvs;
    for (size_t i = 0; i + 1 < uvs.size(); i += 2) {
        uvs[i] = static_cast<float>(uvs[i] * u);
        uvs[i + 1] = static_cast<float>(1 - (1 - uvs[i + 1]) * v);
    }
}

void Label3D::setTexture(const plat::ImagePtr& bitmapData) {
    if (!bitmapData || bitmapData->empty()) return;
    resetUVs();
    // Copied, so later changes to the caller's picture do not show until setTexture is called
    // again.
    show(std::make_shared<plat::Image>(*bitmapData), bitmapData->width, bitmapData->height);
}

void Label3D::drawImage(const plat::ImagePtr& bitmap) {
    if (!bitmap) return;
    auto b = plat::Bitmap::create(bitmap);
    draw(*b);
}

void Label3D::drawText(const std::string& text, double size, uint32_t colour) {
    auto label = StdLabel::create(text, "", size, colour);
    draw(*label);
}

void Label3D::draw(const plat::DisplayObject& object) {
    plat::Renderer* r = plat::Renderer::current();
    const double w = object.width(), h = object.height();
    // Written as !(w > 0) so that NaN is refused along with zero and negative sizes.
    if (!r || !(w > 0) || !(h > 0)) {
        if (!r) Debug::print("Label3D.draw() - no renderer to draw with", "FF3333");
        return;
    }
    const int tw = nextPowerOfTwo(w), th = nextPowerOfTwo(h);
    if (!_bitmap || _bitmap->width != tw || _bitmap->height != th) _bitmap = std::make_shared<plat::Image>(tw, th);

    plat::RenderTarget target(tw, th);
    if (!target.valid()) return;
    r->pushTarget(target, true);
    auto& drawn = const_cast<plat::DisplayObject&>(object); // rendering does not change it
    drawn.render(*r, plat::Matrix2D{}, plat::ColorTransform{}); // render applies the object's own transform
    // Pending drawing must reach the target before glReadPixels, and the read must come before
    // popTarget leaves that target.
    r->flush();
    std::vector<uint8_t> rows(static_cast<size_t>(tw) * th * 4);
    glReadPixels(0, 0, tw, th, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    r->popTarget();
    // Offscreen targets keep picture order (row 0 on top) and hold premultiplied colour; the
    // picture is straight.
    for (int y = 0; y < th; ++y) {
        const uint8_t* src = &rows[static_cast<size_t>(y) * tw * 4];
        uint8_t* dst = &_bitmap->pixels[static_cast<size_t>(y) * tw * 4];
        for (int x = 0; x < tw; ++x, src += 4, dst += 4) {
            const int a = src[3];
            // Divides the alpha back out: 64 at alpha 128 becomes 127. Alpha 0 gives 0 to avoid
            // dividing by zero, and min holds colours above their alpha at 255.
            for (int c = 0; c < 3; ++c) dst[c] = a ? static_cast<uint8_t>(std::min(255, src[c] * 255 / a)) : 0;
            dst[3] = static_cast<uint8_t>(a);
        }
    }
    // Shows a copy, because the next draw of the same size overwrites _bitmap.
    show(std::make_shared<plat::Image>(*_bitmap), w, h);
    resetUVs();
    // Crops to the drawn part: 100 x 30 in a 128 x 32 picture scales by 0.78125 and 0.9375, so the
    // bottom edge moves from v = 0 to 0.0625 while the top stays at 1.
    scaleUVs(w / tw, h / th);
}
