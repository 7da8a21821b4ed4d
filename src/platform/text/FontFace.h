#pragma once
#include <cstdint>
#include <string>
#include <vector>

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;
struct FT_StreamRec_;

namespace plat {

// A coverage bitmap of one glyph: 8-bit alpha, `left`/`top` from the pen position (top is up).
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<uint8_t> coverage; // width * height
};

// One FreeType face of a font file. Not thread-safe; DeviceFonts serialises access.
class FontFace {
public:
    FontFace() = default;
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    bool open(FT_Library library, const std::string& path, int index, std::string* error);
    void close();
    bool isOpen() const { return _face != nullptr; }
    const std::string& path() const { return _path; }
    bool isBold() const;
    bool isItalic() const;

    uint32_t glyphIndex(char32_t c) const; // 0 when the face lacks it
    // Metrics as fractions of the em size.
    float ascent() const;
    float descent() const;
    // Horizontal advance of a glyph as a fraction of the em size (unhinted, so it scales linearly).
    float advance(uint32_t glyphIndex) const;

    // Extra advance synthetic bold adds, in pixels at `size`.
    static float emboldenPixels(float size) { return size / 24.0f; }
    // Coverage of a glyph drawn `shiftX` pixels (a fraction, 0 <= shiftX < 1) right of the pen.
    GlyphBitmap render(uint32_t glyphIndex, float size, bool synthBold, bool synthItalic, float shiftX = 0.0f) const;

private:
    FT_Face _face = nullptr;
    // The face reads its file through this stream, a few bytes at a time as it needs them,
    // instead of mapping the whole file: a large fallback font would otherwise keep every page
    // a lookup ever touched resident for the program's life.
    FT_StreamRec_* _stream = nullptr;
    std::string _path;
    float _unitsPerEm = 1.0f;
};

} // namespace plat
