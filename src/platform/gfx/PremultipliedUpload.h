#pragma once
#include <GLES3/gl3.h>

#include "platform/image/Image.h"

namespace plat {

// Gives a straight-alpha picture to the bound texture's `target` (GL_TEXTURE_2D or a cube face)
// as premultiplied RGBA8, a strip of rows at a time: a large picture needs only one strip's
// copy beside it, not a whole second picture. Makes the level's storage at the picture's size.
void uploadPremultiplied(GLenum target, const Image& image);
// The same into storage the level already has at the picture's size (or larger).
void writePremultiplied(GLenum target, const Image& image);
// As uploadPremultiplied, then every smaller level down to 1x1, each made here by averaging
// 2x2 texels of the one above (premultiplied; an odd last row or column is left out, as GL's
// sizes floor). The texture is never drawn into: a driver that renders mipmaps keeps the
// texture marked as a target of that pass for a while, and sampling it then costs a flush.
void uploadPremultipliedLevels(GLenum target, const Image& image);

} // namespace plat
