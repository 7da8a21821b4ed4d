#pragma once
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/gfx/Matrix2D.h"
#include "platform/gfx/Rect.h"
#include "platform/gfx/Texture.h"
#include "platform/gfx/Vertex.h"
#include "platform/image/Image.h"

namespace plat {

class Renderer;
struct ColorTransform;

// Vector drawing of a shape or sprite: filled and outlined rectangles and rounded rectangles,
// solid or with a tiled picture. Fills take pointer input wherever they cover, whatever their
// alpha (a fill at alpha 0 is an invisible hit area).
class Graphics {
public:
    void clear();
    void beginFill(uint32_t rgb, double alpha = 1.0);
    // The picture tiled (repeat) or clamped, placed by matrix (picture to local space).
    void beginBitmapFill(ImagePtr image, const Matrix2D& matrix = {}, bool repeat = true, bool smooth = false);
    void endFill();
    // thickness NaN (the default) switches the outline off.
    void lineStyle(double thickness = NAN, uint32_t rgb = 0, double alpha = 1.0);
    void drawRect(double x, double y, double w, double h);
    // ellipseWidth/Height are the corner diameters (height defaults to the width).
    void drawRoundRect(double x, double y, double w, double h, double ellipseWidth, double ellipseHeight = NAN);
    void drawCircle(double x, double y, double radius);

    bool empty() const { return shapes_.empty(); }
    Rect bounds() const;
    bool hitTest(double x, double y) const;
    void render(Renderer& r, const Matrix2D& m, const ColorTransform& ct);

    // Called on every change (the owner invalidates its caches).
    std::function<void()> onChange;

private:
    enum class FillKind { None, Solid, Bitmap };
    struct Fill {
        FillKind kind = FillKind::None;
        uint32_t rgb = 0;
        double alpha = 1;
        ImagePtr image;
        Matrix2D matrix;
        bool repeat = true;
        bool smooth = false;
    };
    struct Line {
        double thickness = NAN;
        uint32_t rgb = 0;
        double alpha = 1;
        bool on() const { return std::isfinite(thickness) && thickness >= 0; }
    };
    struct Shape {
        std::vector<double> outline; // x, y pairs of a closed polygon
        Rect box;
        double rx = 0, ry = 0; // corner radii (rounded rectangles) or full radii (circles)
        bool ellipse = false;
        Fill fill;
        Line line;
        std::vector<uint32_t> fillIdx; // triangles over the outline's points
        std::vector<float> linePts;    // x, y of the outline band's points
        std::vector<uint32_t> lineIdx;
    };
    static void tessellate(Shape& s);
    void add(Shape s);
    void changed();
    static bool inShape(const Shape& s, double x, double y);

    std::vector<Shape> shapes_;
    Fill fill_;
    Line line_;
    std::vector<TexturePtr> textures_; // one per shape with a bitmap fill, made on first draw
    std::vector<Vertex> scratch_;
};

} // namespace plat
