#include "platform/text/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_ADVANCES_H

#include <cmath>

#include "platform/core/FileBytes.h"

namespace plat {

FontFace::~FontFace() { close(); }

void FontFace::close() {
    if (_face) FT_Done_Face(_face);
    _face = nullptr;
}

bool FontFace::open(FT_Library library, const std::string& path, int index, std::string* error) {
    FT_Face face = nullptr;
    // FreeType opens the file itself: a FIFO would block it, a device feed it for ever.
    if (!FileBytes::isRegularFile(path, error)) return false;
    if (FT_Error e = FT_New_Face(library, path.c_str(), index, &face); e != 0) {
        if (error) *error = "cannot open font " + path + " (FreeType error " + std::to_string(e) + ")";
        return false;
    }
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
        FT_Done_Face(face);
        if (error) *error = "font " + path + " has no scalable outlines";
        return false;
    }
    if (_face) FT_Done_Face(_face);
    _face = face;
    _path = path;
    _unitsPerEm = static_cast<float>(face->units_per_EM);
    return true;
}

bool FontFace::isBold() const { return _face && (_face->style_flags & FT_STYLE_FLAG_BOLD); }
bool FontFace::isItalic() const { return _face && (_face->style_flags & FT_STYLE_FLAG_ITALIC); }

uint32_t FontFace::glyphIndex(char32_t c) const {
    return _face ? FT_Get_Char_Index(_face, c) : 0;
}

float FontFace::ascent() const { return _face ? _face->ascender / _unitsPerEm : 0.9f; }
float FontFace::descent() const { return _face ? -_face->descender / _unitsPerEm : 0.25f; }

float FontFace::advance(uint32_t glyphIndex) const {
    if (!_face) return 0.0f;
    FT_Fixed units = 0;
    if (FT_Get_Advance(_face, glyphIndex, FT_LOAD_NO_SCALE, &units) != 0) return 0.0f;
    return static_cast<float>(units) / _unitsPerEm;
}

GlyphBitmap FontFace::render(uint32_t glyphIndex, float size, bool synthBold, bool synthItalic, float shiftX) const {
    GlyphBitmap out;
    if (!_face || size <= 0.0f) return out;
    const auto size26 = static_cast<FT_F26Dot6>(std::lround(size * 64.0f));
    if (size26 <= 0 || FT_Set_Char_Size(_face, 0, size26, 72, 72) != 0) return out;
    // Unhinted outlines keep the drawn glyphs in step with the linear advances of the layout.
    if (FT_Load_Glyph(_face, glyphIndex, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return out;
    FT_GlyphSlot slot = _face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return out;
    if (synthItalic) {
        FT_Matrix shear{0x10000, 0x3800, 0, 0x10000}; // about 12 degrees
        FT_Outline_Transform(&slot->outline, &shear);
    }
    if (synthBold) {
        const auto strength = static_cast<FT_Pos>(std::lround(emboldenPixels(size) * 64.0f));
        FT_Outline_EmboldenXY(&slot->outline, strength, strength);
        FT_Outline_Translate(&slot->outline, 0, -strength / 2);
    }
    if (shiftX != 0.0f) FT_Outline_Translate(&slot->outline, static_cast<FT_Pos>(std::lround(shiftX * 64.0f)), 0);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return out;
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.width == 0 || bm.rows == 0) return out;
    out.width = static_cast<int>(bm.width);
    out.height = static_cast<int>(bm.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.coverage.resize(static_cast<size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y) {
        const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
        for (int x = 0; x < out.width; ++x) out.coverage[static_cast<size_t>(y) * out.width + x] = row[x];
    }
    return out;
}

} // namespace plat
