/*
 * Collects labelled pictures in memory, then draws them in one pass on a grid ten columns wide.
 * Pictures are kept in the order they were added, and that order alone decides their place: left
 * to right, then down. Nothing is drawn until the save, which leaves the collected items
 * unchanged. A picture with no pixels still takes a cell, showing the bare checkerboard above its
 * name and caption.
 */
#include "ContactSheet.h"

#include "Canvas.h"
#include "Draw.h"

#include <algorithm>

using namespace art;

namespace {
const int kCell = 180, kLabel = 34, kCols = 10, kPad = 6;
}

void ContactSheet::add(const std::string& name, const std::string& caption, RgbaImage image) {
    _items.push_back({name, caption, std::move(image)});
}

void ContactSheet::save(const std::string& path) const {
    // Rounds up to whole rows: 11 items give (11 + 9) / 10 = 2. An empty sheet still gets one row,
    // so the canvas is 1866 x 226.
    int rows = std::max<int>(1, int((_items.size() + kCols - 1) / kCols));
    int W = kCols * (kCell + kPad) + kPad, H = rows * (kCell + kLabel + kPad) + kPad;
    Canvas sheet(W, H, false);
    cairo_t* cr = sheet.cr();
    cairo_set_source_rgb(cr, 0.22, 0.23, 0.25);
    cairo_paint(cr);
    for (size_t i = 0; i < _items.size(); ++i) {
        const Item& it = _items[i];
        int x = kPad + int(i % kCols) * (kCell + kPad), y = kPad + int(i / kCols) * (kCell + kLabel + kPad);
        // Checkerboard under the picture so transparency shows.
        for (int cy = 0; cy < kCell; cy += 12)
            for (int cx = 0; cx < kCell; cx += 12) {
                bool dark = ((cx + cy) / 12) % 2;
                cairo_rectangle(cr, x + cx, y + cy, std::min(12, kCell - cx), std::min(12, kCell - cy));
                cairo_set_source_rgb(cr, dark ? 0.5 : 0.62, dark ? 0.5 : 0.62, dark ? 0.52 : 0.64);
                cairo_fill(cr);
            }
        if (it.image.w > 0 && it.image.h > 0) {
            // Copy into a premultiplied surface for Cairo.
            cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, it.image.w, it.image.h);
            cairo_surface_flush(s);
            unsigned char* d = cairo_image_surface_get_data(s);
            int stride = cairo_image_surface_get_stride(s);
            for (int py = 0; py < it.image.h; ++py)
                for (int px = 0; px < it.image.w; ++px) {
                    const uint8_t* p = &it.image.px[(size_t(py) * it.image.w + px) * 4];
                    uint32_t a = p[3];
                    // Cairo's ARGB32 is a native-endian 32-bit word with colour already multiplied
                    // by alpha, so red 200 at alpha 128 is stored as 100. Rows are found through
                    // the stride.
                    reinterpret_cast<uint32_t*>(d + py * stride)[px] =
                        (a << 24) | ((p[0] * a / 255) << 16) | ((p[1] * a / 255) << 8) | (p[2] * a / 255);
                }
            cairo_surface_mark_dirty(s);
            // The smaller ratio keeps the proportions and fits both sides. A 360 x 90 picture gets
            // k = 0.5 and is drawn 180 x 45, moved down 67.5 to centre it; one smaller than the
            // cell is enlarged.
            double k = std::min(double(kCell) / it.image.w, double(kCell) / it.image.h);
            cairo_save(cr);
            cairo_translate(cr, x + (kCell - it.image.w * k) / 2, y + (kCell - it.image.h * k) / 2);
            cairo_scale(cr, k, k);
            cairo_set_source_surface(cr, s, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
            cairo_restore(cr);
            cairo_surface_destroy(s);
        }
        // Long names shrink to fit their cell.
        setFont(cr, Face::Bold, 12);
        cairo_text_extents_t ext;
        cairo_text_extents(cr, it.name.c_str(), &ext);
        if (ext.x_advance > kCell - 4) setFont(cr, Face::Bold, 12 * (kCell - 4) / ext.x_advance);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_move_to(cr, x + 2, y + kCell + 14);
        cairo_show_text(cr, it.name.c_str());
        setFont(cr, Face::Regular, 11);
        cairo_set_source_rgb(cr, 0.75, 0.78, 0.82);
        cairo_move_to(cr, x + 2, y + kCell + 28);
        cairo_show_text(cr, it.caption.c_str());
    }
    sheet.save(path);
}
