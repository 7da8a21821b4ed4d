#include "platform/text/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_ADVANCES_H
#include FT_SYSTEM_H

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/core/FileBytes.h"

namespace plat {

namespace {

// FreeType's reads of a font file: count bytes at offset into buffer (a count of 0 only asks
// whether the offset can be reached: 0 for yes).
unsigned long readFont(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
    if (count == 0) return offset <= stream->size ? 0 : 1;
    const int fd = static_cast<int>(stream->descriptor.value);
    unsigned long done = 0;
    while (done < count) {
        const ssize_t n = ::pread(fd, buffer + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<unsigned long>(n);
    }
    return done;
}

void closeFont(FT_Stream stream) {
    if (stream->descriptor.value >= 0) ::close(static_cast<int>(stream->descriptor.value));
    stream->descriptor.value = -1;
}

} // namespace

FontFace::~FontFace() { close(); }

void FontFace::close() {
    // FreeType closes the stream's file with the face; the record itself is ours.
    if (_face) FT_Done_Face(_face);
    _face = nullptr;
    delete _stream;
    _stream = nullptr;
}

bool FontFace::open(FT_Library library, const std::string& path, int index, std::string* error) {
    // Only regular files: a FIFO would block the reads, a device feed them for ever. The open
    // does not wait for a FIFO put there since the check, and the opened file is checked again.
    if (!FileBytes::isRegularFile(path, error)) return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (error) *error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (error) *error = path + " is not a regular file";
        return false;
    }
    auto* stream = new FT_StreamRec{};
    stream->size = static_cast<unsigned long>(st.st_size);
    stream->descriptor.value = fd;
    stream->read = readFont;
    stream->close = closeFont;
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = stream;
    FT_Face face = nullptr;
    // On failure FreeType closes the stream's file itself (the close marks it closed).
    if (FT_Error e = FT_Open_Face(library, &args, index, &face); e != 0) {
        closeFont(stream);
        delete stream;
        if (error) *error = "cannot open font " + path + " (FreeType error " + std::to_string(e) + ")";
        return false;
    }
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
        FT_Done_Face(face);
        delete stream;
        if (error) *error = "font " + path + " has no scalable outlines";
        return false;
    }
    close();
    _face = face;
    _stream = stream;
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
