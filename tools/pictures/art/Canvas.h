#pragma once
// A Cairo image surface with direct pixel access and a deterministic PNG writer.
#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>

namespace art {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

// 0xRRGGBB to a colour; alpha separately.
Rgba hex(uint32_t rgb, double a = 1.0);
Rgba mix(const Rgba& x, const Rgba& y, double t);
Rgba shade(const Rgba& c, double f); // f > 1 lightens, f < 1 darkens

class Canvas {
public:
    Canvas(int w, int h, bool alpha);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int w() const { return _w; }
    int h() const { return _h; }
    cairo_t* cr() { return _cr; }
    cairo_surface_t* surface() { return _surface; }

    // Fills every pixel from a function of its coordinates (straight alpha).
    void shadePixels(const std::function<Rgba(int x, int y)>& f);
    // Reads one pixel back (straight alpha).
    Rgba pixel(int x, int y);
    void setPixel(int x, int y, const Rgba& c);

    void setSource(const Rgba& c) { cairo_set_source_rgba(_cr, c.r, c.g, c.b, c.a); }
    // Writes the picture; throws on failure.
    void save(const std::string& path);

private:
    int _w, _h;
    bool _alpha;
    cairo_surface_t* _surface;
    cairo_t* _cr;
};

} // namespace art
