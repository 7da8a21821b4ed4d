/*
 * Wraps a cairo image surface and gives direct access to its pixels. Colors are passed in as
 * straight-alpha doubles from 0 to 1, while cairo stores 32-bit words with color premultiplied by
 * alpha, so writing multiplies and reading divides. Each direct access flushes cairo's pending
 * drawing first, and each write then marks the surface dirty so that cairo drops what it has
 * cached.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace art {

Rgba hex(uint32_t rgb, double a) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, a};
}

Rgba mix(const Rgba& x, const Rgba& y, double t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

// Below 1 the color is scaled toward black; above 1 it moves toward white, halfway at 1.5 and
// fully from 2 on. Alpha is kept.
Rgba shade(const Rgba& c, double f) {
    if (f >= 1) {
        double t = std::min(1.0, f - 1);
        return mix(c, {1, 1, 1, c.a}, t);
    }
    return {c.r * f, c.g * f, c.b * f, c.a};
}

Canvas::Canvas(int w, int h, bool alpha) : _w(w), _h(h), _alpha(alpha) {
    _surface = cairo_image_surface_create(alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, w, h);
    _cr = cairo_create(_surface);
    cairo_set_antialias(_cr, CAIRO_ANTIALIAS_GOOD);
    if (!alpha) {
        cairo_set_source_rgb(_cr, 0, 0, 0);
        cairo_paint(_cr);
    }
}

Canvas::~Canvas() {
    cairo_destroy(_cr);
    cairo_surface_destroy(_surface);
}

static inline uint8_t toByte(double v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

void Canvas::shadePixels(const std::function<Rgba(int, int)>& f) {
    cairo_surface_flush(_surface);
    unsigned char* data = cairo_image_surface_get_data(_surface);
    int stride = cairo_image_surface_get_stride(_surface);
    for (int y = 0; y < _h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < _w; ++x) {
            Rgba c = f(x, y);
            double a = _alpha ? std::clamp(c.a, 0.0, 1.0) : 1.0;
            // Opaque red at alpha 0.5 is stored as alpha 128 and red 128, since 127.5 rounds up.
            row[x] = (uint32_t(toByte(a)) << 24) | (uint32_t(toByte(c.r * a)) << 16) |
                     (uint32_t(toByte(c.g * a)) << 8) | uint32_t(toByte(c.b * a));
        }
    }
    cairo_surface_mark_dirty(_surface);
}

// Coordinates outside the canvas read the nearest edge pixel, whereas setPixel ignores them.
Rgba Canvas::pixel(int x, int y) {
    cairo_surface_flush(_surface);
    x = std::clamp(x, 0, _w - 1);
    y = std::clamp(y, 0, _h - 1);
    unsigned char* data = cairo_image_surface_get_data(_surface);
    uint32_t p = reinterpret_cast<uint32_t*>(data + y * cairo_image_surface_get_stride(_surface))[x];
    // Without alpha the top byte of the format is unused, so it is not read.
    double a = _alpha ? ((p >> 24) & 0xff) / 255.0 : 1.0;
    // Avoids dividing by zero; a fully transparent pixel has no color left to recover.
    if (a <= 0) return {0, 0, 0, 0};
    return {((p >> 16) & 0xff) / 255.0 / a, ((p >> 8) & 0xff) / 255.0 / a, (p & 0xff) / 255.0 / a, a};
}

void Canvas::setPixel(int x, int y, const Rgba& c) {
    if (x < 0 || y < 0 || x >= _w || y >= _h) return;
    cairo_surface_flush(_surface);
    unsigned char* data = cairo_image_surface_get_data(_surface);
    double a = _alpha ? std::clamp(c.a, 0.0, 1.0) : 1.0;
    reinterpret_cast<uint32_t*>(data + y * cairo_image_surface_get_stride(_surface))[x] =
        (uint32_t(toByte(a)) << 24) | (uint32_t(toByte(c.r * a)) << 16) | (uint32_t(toByte(c.g * a)) << 8) |
        uint32_t(toByte(c.b * a));
    cairo_surface_mark_dirty(_surface);
}

void Canvas::save(const std::string& path) {
    cairo_surface_flush(_surface);
    if (cairo_surface_write_to_png(_surface, path.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path);
}

} // namespace art
