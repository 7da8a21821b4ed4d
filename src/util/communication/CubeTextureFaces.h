#pragma once
#include <array>

#include "platform/image/Image.h"

// The six pictures of a cube texture, in the order +x, -x, +y, -y, +z, -z.
struct CubeTextureFaces {
    enum Face { PosX, NegX, PosY, NegY, PosZ, NegZ };
    std::array<plat::ImagePtr, 6> faces;

    const plat::ImagePtr& operator[](Face f) const { return faces[f]; }
};
