// bmfont FONT.ttf OUTDIR NAME
// Renders the HUD's bitmap font: white glyphs with a dark outline, large enough that the
// countdown digits stay sharp, packed into one page OUTDIR/NAME.png, described by an AngelCode
// BMFont XML file OUTDIR/NAME.fnt under the face name the HUD registers.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

const char* kFace = "Eras Bold ITC";
const int kPixelSize = 160; // native size; the countdown asks for 150 x scale
const int kOutline = 9;     // outline radius in pixels
const int kPad = 2;         // clear pixels around every glyph cell
const int kPageWidth = 2048;
const char* kChars =
    " 0123456789:!?.,+-%/'\"()ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// One character on its way to the page: the render loop fills the metrics and pixels, packing sets
// x and y, and the .fnt output reads them. The cell includes the outline and the padding. The
// advance is rounded from 1/64 pixels and widened by the outline: 5000 gives 78 + 9 = 87.
struct Glyph {
    unsigned id = 0;
    int w = 0, h = 0;       // cell size
    int left = 0, top = 0;  // cell origin relative to the pen (top is above the baseline)
    int advance = 0;
    std::vector<uint8_t> rgba;
    int x = 0, y = 0;       // place on the page
};

// A coverage picture of one byte per pixel, copied out of FreeType with its rows packed tightly,
// so a row is exactly w bytes.
struct Bitmap {
    int left = 0, top = 0, w = 0, h = 0, pitch = 0;
    std::vector<uint8_t> px;
};

bool render(FT_Glyph glyph, Bitmap* out) {
    // The 1 makes FreeType free the outline glyph and put the bitmap glyph in its place. After a
    // success the caller's pointer is dead, because just the local copy is updated, so a glyph can
    // be rendered once.
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1)) return false;
    auto* bg = reinterpret_cast<FT_BitmapGlyph>(glyph);
    out->left = bg->left;
    out->top = bg->top;
    out->w = int(bg->bitmap.width);
    out->h = int(bg->bitmap.rows);
    out->px.resize(size_t(out->w) * out->h);
    // FreeType's rows are pitch bytes apart, which may be more than the width, so they are copied
    // by position and not as one block.
    for (int y = 0; y < out->h; ++y)
        for (int x = 0; x < out->w; ++x) out->px[size_t(y) * out->w + x] = bg->bitmap.buffer[y * bg->bitmap.pitch + x];
    FT_Done_Glyph(glyph);
    return true;
}


} // namespace

int main(int argc, char** argv) {
    static const char* const USAGE = "usage: bmfont FONT.ttf OUTDIR NAME\n";
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) return std::fputs(USAGE, stdout), 0;
    if (argc != 4) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    std::string fontPath = argv[1], dir = argv[2], name = argv[3];
    FT_Library lib;
    FT_Face face;
    if (FT_Init_FreeType(&lib) || FT_New_Face(lib, fontPath.c_str(), 0, &face)) {
        std::fprintf(stderr, "bmfont: cannot open %s\n", fontPath.c_str());
        return 1;
    }
    // A width of 0 means the same as the height.
    FT_Set_Pixel_Sizes(face, 0, kPixelSize);
    FT_Stroker stroker;
    FT_Stroker_New(lib, &stroker);
    // The radius is in 1/64 pixels, hence 9 * 64 = 576.
    FT_Stroker_Set(stroker, kOutline * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);

    std::vector<Glyph> glyphs;
    for (const char* p = kChars; *p; ++p) {
        Glyph g;
        g.id = static_cast<unsigned char>(*p);
        // The stroker needs an outline, so bitmaps embedded in the font are not accepted.
        if (FT_Load_Char(face, g.id, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING)) {
            std::fprintf(stderr, "bmfont: no glyph for %u\n", g.id);
            return 1;
        }
        // The outline widens every glyph, so the advance grows by the outline to keep neighbours apart.
        g.advance = int((face->glyph->advance.x + 32) >> 6) + kOutline;
        // The space has no pixels. It keeps a cell of 0 x 0 and takes no place on the page, but is
        // still listed in the .fnt for its advance.
        if (g.id == ' ') {
            glyphs.push_back(g);
            continue;
        }
        FT_Glyph fillGlyph, borderGlyph;
        // Two copies are taken because stroking replaces the one it works on, and the plain shape
        // is still needed for the white fill.
        FT_Get_Glyph(face->glyph, &fillGlyph);
        FT_Get_Glyph(face->glyph, &borderGlyph);
        // The 0 picks the outer border. Rendered alone, it is the solid shape of the letter grown
        // by the outline radius, so the fill can be laid over it.
        FT_Glyph_StrokeBorder(&borderGlyph, stroker, 0, 1);
        Bitmap fill, border;
        if (!render(fillGlyph, &fill) || !render(borderGlyph, &border)) {
            std::fprintf(stderr, "bmfont: cannot render %u\n", g.id);
            return 1;
        }
        g.w = border.w + 2 * kPad;
        g.h = border.h + 2 * kPad;
        g.left = border.left - kPad;
        // The padding is added here but subtracted for left, because top is measured upwards from
        // the baseline.
        g.top = border.top + kPad;
        g.rgba.assign(size_t(g.w) * g.h * 4, 0);
        // Dark outline first, then the white fill over it (straight alpha "over").
        for (int y = 0; y < border.h; ++y)
            for (int x = 0; x < border.w; ++x) {
                // The outline colour is the same throughout the border's area; its coverage goes
                // into alpha alone.
                uint8_t a = border.px[size_t(y) * border.w + x];
                uint8_t* o = &g.rgba[(size_t(y + kPad) * g.w + x + kPad) * 4];
                o[0] = 0x14;
                o[1] = 0x18;
                o[2] = 0x24;
                o[3] = a;
            }
        // Offset of the fill inside the border's bitmap, normally about the outline radius. With
        // left edges at 12 and 3, fx is 9; with tops at 101 and 110, fy is 9. The fill must lie
        // within the border, or the writes below would miss their cell.
        int fx = fill.left - border.left, fy = border.top - fill.top;
        for (int y = 0; y < fill.h; ++y)
            for (int x = 0; x < fill.w; ++x) {
                double fa = fill.px[size_t(y) * fill.w + x] / 255.0;
                uint8_t* o = &g.rgba[(size_t(y + fy + kPad) * g.w + x + fx + kPad) * 4];
                double ba = o[3] / 255.0;
                double a = fa + ba * (1 - fa);
                for (int c = 0; c < 3; ++c) {
                    // Divides by the combined alpha to get back to straight colour. With half fill
                    // coverage over a solid outline, red is 255 * 0.5 + 20 * 0.5 = 137.5, stored
                    // as 138. Where both are clear, the test avoids dividing by zero.
                    double v = a > 0 ? (255.0 * fa + o[c] * ba * (1 - fa)) / a : 0;
                    o[c] = uint8_t(std::clamp(v + 0.5, 0.0, 255.0));
                }
                o[3] = uint8_t(std::clamp(a * 255 + 0.5, 0.0, 255.0));
            }
        glyphs.push_back(std::move(g));
    }

    // Shelf packing, tallest first; the page is only as tall as its glyphs (GL ES 3 takes any
    // size, and every row more is a row the driver keeps).
    std::vector<Glyph*> order;
    // These point into glyphs, which must not grow or be reordered from here on. Sorting the
    // pointers leaves the glyphs themselves in the order of kChars for the .fnt.
    for (Glyph& g : glyphs) order.push_back(&g);
    std::stable_sort(order.begin(), order.end(), [](const Glyph* a, const Glyph* b) { return a->h > b->h; });
    int x = 0, y = 0, shelf = 0;
    for (Glyph* g : order) {
        if (g->w == 0) continue;
        // Starts a new shelf when the cell would cross the right edge: at x = 2000 a cell 104 wide
        // would end at 2104, past 2048. The new shelf begins below the tallest cell of the last
        // one.
        if (x + g->w > kPageWidth) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        g->x = x;
        g->y = y;
        x += g->w;
        shelf = std::max(shelf, g->h);
    }
    // y is the top of the last shelf, so its height still has to be added.
    const int pageHeight = std::max(y + shelf, 1);
    std::vector<uint8_t> page(size_t(kPageWidth) * pageHeight * 4, 0);
    // The space has no rows, so its empty pixel buffer is never indexed.
    for (const Glyph& g : glyphs)
        for (int row = 0; row < g.h; ++row)
            std::copy_n(&g.rgba[size_t(row) * g.w * 4], size_t(g.w) * 4,
                        &page[(size_t(g.y + row) * kPageWidth + g.x) * 4]);
    std::string pngName = name + ".png";
    if (!stbi_write_png((dir + "/" + pngName).c_str(), kPageWidth, pageHeight, 4, page.data(), kPageWidth * 4)) {
        std::fprintf(stderr, "bmfont: cannot write %s/%s\n", dir.c_str(), pngName.c_str());
        return 1;
    }

    // The font's metrics are in 1/64 pixels and know nothing of the outline, which adds its radius
    // above and below the line. The base is measured from the top of the line, so it grows by one
    // radius.
    int lineHeight = int((face->size->metrics.height + 32) >> 6) + 2 * kOutline;
    int base = int((face->size->metrics.ascender + 32) >> 6) + kOutline;
    std::ofstream fnt(dir + "/" + name + ".fnt");
    fnt << "<?xml version=\"1.0\"?>\n<font>\n";
    fnt << "  <info face=\"" << kFace << "\" size=\"" << kPixelSize
        << "\" bold=\"1\" italic=\"0\" charset=\"\" unicode=\"1\" stretchH=\"100\" smooth=\"1\" aa=\"1\" padding=\"0,0,0,0\" spacing=\"0,0\" outline=\""
        << kOutline << "\"/>\n";
    fnt << "  <common lineHeight=\"" << lineHeight << "\" base=\"" << base << "\" scaleW=\"" << kPageWidth
        << "\" scaleH=\"" << pageHeight
        << "\" pages=\"1\" packed=\"0\" alphaChnl=\"0\" redChnl=\"0\" greenChnl=\"0\" blueChnl=\"0\"/>\n";
    fnt << "  <pages>\n    <page id=\"0\" file=\"" << pngName << "\"/>\n  </pages>\n";
    fnt << "  <chars count=\"" << glyphs.size() << "\">\n";
    // The format measures yoffset down from the top of the line, while top runs up from the
    // baseline: with base 150 and top 112 it is 38.
    for (const Glyph& g : glyphs)
        fnt << "    <char id=\"" << g.id << "\" x=\"" << g.x << "\" y=\"" << g.y << "\" width=\"" << g.w
            << "\" height=\"" << g.h << "\" xoffset=\"" << g.left << "\" yoffset=\"" << (base - g.top)
            << "\" xadvance=\"" << g.advance << "\" page=\"0\" chnl=\"15\"/>\n";
    fnt << "  </chars>\n  <kernings count=\"0\"/>\n</font>\n";
    // Closing first flushes the buffered text, so a write that fails just then still shows in the
    // test below.
    fnt.close();
    if (!fnt) {
        std::fprintf(stderr, "bmfont: cannot write %s/%s.fnt\n", dir.c_str(), name.c_str());
        return 1;
    }
    // The stroker and the face belong to the library, so they are released before it.
    FT_Stroker_Done(stroker);
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return 0;
}
