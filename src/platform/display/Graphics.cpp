/*
 * Records shapes, each with a copy of the fill and line style in force when it was drawn, so
 * styles must be set before the draw call. Each shape is cut into triangles once, in its own
 * coordinates, and render only transforms and colours the stored points. Bounds and hit tests work
 * from the shape's box and corner radii instead of the triangles. Textures for bitmap fills are
 * looked up at the first render and kept in a list parallel to the shapes.
 */
#include "platform/display/Graphics.h"

#include <algorithm>

#include "platform/gfx/ColorTransform.h"
#include "platform/gfx/Renderer.h"
#include "platform/gfx/TextureCache.h"

namespace plat {

namespace {
// One point every 7.5 degrees; at radius 100 the edges stray about 0.2 from the true circle.
constexpr int kCircleSegments = 48;

ColorTransform tint(uint32_t rgb, double alpha) {
    ColorTransform c;
    c.redMultiplier = ((rgb >> 16) & 0xFF) / 255.0;
    c.greenMultiplier = ((rgb >> 8) & 0xFF) / 255.0;
    c.blueMultiplier = (rgb & 0xFF) / 255.0;
    c.alphaMultiplier = alpha;
    return c;
}
} // namespace

void Graphics::changed() {
    if (onChange) onChange();
}

void Graphics::clear() {
    shapes_.clear();
    // Must go with the shapes: render compares only the counts, so a new drawing with as many
    // shapes would pick up the old pictures.
    textures_.clear();
    fill_ = Fill{};
    line_ = Line{};
    changed();
}

// Alpha 0 is still a fill: the shape is kept and takes hits though nothing is drawn.
void Graphics::beginFill(uint32_t rgb, double alpha) {
    fill_ = Fill{};
    fill_.kind = FillKind::Solid;
    fill_.rgb = rgb & 0xFFFFFF;
    fill_.alpha = std::clamp(alpha, 0.0, 1.0);
}

void Graphics::beginBitmapFill(ImagePtr image, const Matrix2D& matrix, bool repeat, bool smooth) {
    fill_ = Fill{};
    if (!image || image->empty()) return; // nothing to fill with: the shapes get no fill
    fill_.kind = FillKind::Bitmap;
    fill_.image = std::move(image);
    // Maps picture pixels to shape coordinates; render inverts it to find the texture position.
    fill_.matrix = matrix;
    fill_.repeat = repeat;
    fill_.smooth = smooth;
}

// Affects later shapes only, as those already added carry their own copy.
void Graphics::endFill() { fill_ = Fill{}; }

void Graphics::lineStyle(double thickness, uint32_t rgb, double alpha) {
    line_.thickness = thickness;
    line_.rgb = rgb & 0xFFFFFF;
    line_.alpha = std::clamp(alpha, 0.0, 1.0);
}

void Graphics::add(Shape s) {
    s.fill = fill_;
    s.line = line_;
    // With neither fill nor line the shape is dropped, and no change is reported.
    if (s.fill.kind == FillKind::None && !s.line.on()) return;
    // Needs the line style copied above, since it decides whether an outline band is built.
    tessellate(s);
    shapes_.push_back(std::move(s));
    changed();
}

void Graphics::drawRect(double x, double y, double w, double h) {
    // One test covers all four values, because a NaN or an infinity in any of them makes the sum
    // non-finite.
    if (!std::isfinite(x + y + w + h)) return;
    // A negative size is turned round: x 10 with w -4 becomes x 6 with w 4. x must move before w
    // changes sign.
    if (w < 0) x += w, w = -w;
    if (h < 0) y += h, h = -h;
    Shape s;
    s.box = {x, y, w, h};
    s.outline = {x, y, x + w, y, x + w, y + h, x, y + h};
    add(std::move(s));
}

void Graphics::drawRoundRect(double x, double y, double w, double h, double ew, double eh) {
    // NaN for eh means corners as high as they are wide.
    if (std::isnan(eh)) eh = ew;
    if (!std::isfinite(x + y + w + h + ew + eh)) return;
    if (w < 0) x += w, w = -w;
    if (h < 0) y += h, h = -h;
    // ew and eh are full corner sizes, so half is the radius, at most half the side: w 20 with ew
    // 30 gives rx 10.
    double rx = std::clamp(ew / 2, 0.0, w / 2), ry = std::clamp(eh / 2, 0.0, h / 2);
    if (rx <= 0 || ry <= 0) return drawRect(x, y, w, h);
    Shape s;
    s.box = {x, y, w, h};
    s.rx = rx;
    s.ry = ry;
    // Corners clockwise from the top left, each a quarter ellipse; small corners need few steps.
    const int segments = std::clamp(static_cast<int>(std::ceil(std::max(rx, ry) / 3)), 2, 12);
    const double cx[4] = {x + rx, x + w - rx, x + w - rx, x + rx};
    const double cy[4] = {y + ry, y + ry, y + h - ry, y + h - ry};
    for (int c = 0; c < 4; ++c) {
        // Angle pi is the leftmost point of the top left corner; with y pointing down, growing
        // angles run clockwise.
        double start = M_PI + c * M_PI / 2;
        for (int i = 0; i <= segments; ++i) {
            double a = start + (M_PI / 2) * i / segments;
            s.outline.push_back(cx[c] + std::cos(a) * rx);
            s.outline.push_back(cy[c] + std::sin(a) * ry);
        }
    }
    add(std::move(s));
}

void Graphics::drawCircle(double x, double y, double radius) {
    // Unlike a negative rectangle size, a radius of zero or less draws nothing.
    if (!std::isfinite(x + y + radius) || radius <= 0) return;
    Shape s;
    s.box = {x - radius, y - radius, radius * 2, radius * 2};
    s.rx = s.ry = radius;
    s.ellipse = true;
    for (int i = 0; i < kCircleSegments; ++i) {
        double a = 2 * M_PI * i / kCircleSegments;
        s.outline.push_back(x + std::cos(a) * radius);
        s.outline.push_back(y + std::sin(a) * radius);
    }
    add(std::move(s));
}

Rect Graphics::bounds() const {
    Rect r;
    for (auto& s : shapes_) {
        Rect b = s.box;
        if (s.line.on()) {
            // The line is centred on the edge, so half its thickness lies outside the box.
            double t = s.line.thickness / 2;
            b = {b.x - t, b.y - t, b.width + 2 * t, b.height + 2 * t};
        }
        if (b.width <= 0 && b.height <= 0) continue;
        // A line has no area but still counts.
        if (b.isEmpty()) b = {b.x, b.y, std::max(b.width, 1e-9), std::max(b.height, 1e-9)};
        r = r.united(b);
    }
    return r;
}

// Tests the box grown by half the line first, then the rounded corners.
bool Graphics::inShape(const Shape& s, double x, double y) {
    double t = s.line.on() ? s.line.thickness / 2 : 0;
    Rect b{s.box.x - t, s.box.y - t, s.box.width + 2 * t, s.box.height + 2 * t};
    if (x < b.x || x > b.right() || y < b.y || y > b.bottom()) return false;
    if (s.fill.kind == FillKind::None) {
        // An outline alone takes input only on the line itself.
        Rect inner{s.box.x + t, s.box.y + t, s.box.width - 2 * t, s.box.height - 2 * t};
        if (!inner.isEmpty() && inner.contains(x, y)) return false;
    }
    if (s.rx <= 0 || s.ry <= 0) return true;
    double rx = s.rx + t, ry = s.ry + t;
    // Finds the nearest corner centre. In a 100 by 50 box with radius 10 and no line, (2, 2) is
    // measured from (10, 10) and gives 0.64 + 0.64, a miss; (50, 2) is measured from (50, 10) and
    // gives 0.64, a hit.
    double cx = std::clamp(x, b.x + rx, b.right() - rx), cy = std::clamp(y, b.y + ry, b.bottom() - ry);
    if (s.ellipse) cx = s.box.x + s.rx, cy = s.box.y + s.ry;
    double dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
}

bool Graphics::hitTest(double x, double y) const {
    for (auto& s : shapes_)
        if (inShape(s, x, y)) return true;
    return false;
}

// Fills the index and line arrays from the outline and line style; n points give n - 2 fill
// triangles, so a rectangle gives (0, 1, 2) and (0, 2, 3).
void Graphics::tessellate(Shape& s) {
    size_t n = s.outline.size() / 2;
    s.fillIdx.clear();
    s.linePts.clear();
    s.lineIdx.clear();
    if (n < 3) return;
    // Fill: a fan from the first corner over the outline (every outline here is convex).
    for (size_t i = 1; i + 1 < n; ++i)
        s.fillIdx.insert(s.fillIdx.end(), {0u, static_cast<uint32_t>(i), static_cast<uint32_t>(i + 1)});
    if (!s.line.on()) return;
    // Outline: a band of the line's thickness centred on the outline, mitred at the corners;
    // points 2i and 2i + 1 lie either side of corner i.
    double half = std::max(s.line.thickness, 1.0) / 2;
    for (size_t i = 0; i < n; ++i) {
        size_t p = (i + n - 1) % n, q = (i + 1) % n;
        double x0 = s.outline[p * 2], y0 = s.outline[p * 2 + 1];
        double x1 = s.outline[i * 2], y1 = s.outline[i * 2 + 1];
        double x2 = s.outline[q * 2], y2 = s.outline[q * 2 + 1];
        double ax = x1 - x0, ay = y1 - y0, bx = x2 - x1, by = y2 - y1;
        double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
        double nx = 0, ny = 0, d = half;
        if (la > 1e-9 && lb > 1e-9) {
            // Unit normals of the edges before and after the corner; on a clockwise outline they
            // point outwards.
            double nax = ay / la, nay = -ax / la, nbx = by / lb, nby = -bx / lb;
            nx = nax + nbx;
            ny = nay + nby;
            double ml = std::hypot(nx, ny);
            // The two normals cancel when the path turns straight back, so the first edge's normal
            // is used.
            if (ml < 1e-9) nx = nax, ny = nay, ml = 1;
            nx /= ml;
            ny /= ml;
            // Lengthens the offset so the band keeps its width round the corner: a right angle
            // with half 2 gives 2.83, which is 2 along each axis. The 0.25 floor stops sharp
            // corners at four times half.
            d = half / std::max(0.25, nx * nax + ny * nay);
        }
        s.linePts.insert(s.linePts.end(), {static_cast<float>(x1 + nx * d), static_cast<float>(y1 + ny * d),
                                           static_cast<float>(x1 - nx * d), static_cast<float>(y1 - ny * d)});
    }
    for (size_t i = 0; i < n; ++i) {
        uint32_t a0 = static_cast<uint32_t>(i * 2), b0 = a0 + 1;
        // The modulus joins the last corner to the first and closes the band.
        uint32_t a1 = static_cast<uint32_t>(((i + 1) % n) * 2), b1 = a1 + 1;
        s.lineIdx.insert(s.lineIdx.end(), {a0, a1, b1, a0, b1, b0});
    }
}

void Graphics::render(Renderer& r, const Matrix2D& m, const ColorTransform& ct) {
    // Entries match shapes by index, so a changed count resets them all and they are looked up
    // again.
    if (textures_.size() != shapes_.size()) textures_.assign(shapes_.size(), nullptr);
    for (size_t si = 0; si < shapes_.size(); ++si) {
        const Shape& s = shapes_[si];
        if (s.fill.kind != FillKind::None && !s.fillIdx.empty()) {
            const Texture* tex = &r.white();
            Matrix2D toUv;
            ColorTransform c = ct;
            bool repeat = false, smooth = r.solidSmoothing(), draw = true;
            if (s.fill.kind == FillKind::Solid) {
                c = ct.concat(tint(s.fill.rgb, s.fill.alpha));
                // A transparent fill is a hit area only: nothing to draw.
                draw = !(c.alphaMultiplier <= 0 && c.alphaOffset <= 0);
            } else {
                if (!textures_[si]) textures_[si] = TextureCache::get(s.fill.image);
                // Without a texture the fill is skipped for now; the entry stays null, so the next
                // render asks again.
                draw = textures_[si] != nullptr;
                if (draw) {
                    tex = textures_[si].get();
                    // The right-hand matrix applies first: shape point to picture pixel, then to
                    // the 0 to 1 range. With no fill transform, x 32 on a picture 64 wide gives u
                    // 0.5.
                    toUv = Matrix2D::scaling(1.0 / tex->width(), 1.0 / tex->height()) * s.fill.matrix.inverted();
                    repeat = s.fill.repeat;
                    smooth = s.fill.smooth;
                }
            }
            if (draw) {
                // The buffer is reused by each fill and line, so drawIndexed must be done with the
                // vertices when it returns.
                scratch_.resize(s.outline.size() / 2);
                for (size_t i = 0; i < scratch_.size(); ++i) {
                    // u and w start at the white texel, which solid fills keep, so their colour
                    // comes from c alone.
                    double lx = s.outline[i * 2], ly = s.outline[i * 2 + 1], px, py, u = r.whiteU(), w = r.whiteV();
                    m.apply(lx, ly, &px, &py);
                    if (s.fill.kind == FillKind::Bitmap) toUv.apply(lx, ly, &u, &w);
                    Renderer::fillVertex(scratch_[i], px, py, u, w, c);
                }
                r.drawIndexed(*tex, smooth, repeat, scratch_.data(), scratch_.size(), s.fillIdx.data(), s.fillIdx.size());
            }
        }
        // Drawn after the fill, so the inner half of the line covers the fill's edge.
        if (!s.lineIdx.empty()) {
            ColorTransform c = ct.concat(tint(s.line.rgb, s.line.alpha));
            // A positive alpha offset can make the line visible even when its multiplier is 0, so
            // both are tested.
            if (c.alphaMultiplier <= 0 && c.alphaOffset <= 0) continue;
            scratch_.resize(s.linePts.size() / 2);
            for (size_t i = 0; i < scratch_.size(); ++i) {
                double px, py;
                m.apply(s.linePts[i * 2], s.linePts[i * 2 + 1], &px, &py);
                Renderer::fillVertex(scratch_[i], px, py, r.whiteU(), r.whiteV(), c);
            }
            r.drawIndexed(r.white(), r.solidSmoothing(), false, scratch_.data(), scratch_.size(), s.lineIdx.data(),
                          s.lineIdx.size());
        }
    }
}

} // namespace plat
