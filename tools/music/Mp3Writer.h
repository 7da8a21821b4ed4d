#pragma once

#include "Renderer.h"

#include <string>

// MP3 at 44.1 kHz stereo, 128 kbps CBR, with LAME's info tag. The tag records
// the encoder delay and padding, which a gapless decoder (libmpg123 by
// default) trims, giving back exactly the frames that were encoded.
class Mp3Writer {
public:
    static std::string encode(const StereoBuffer& audio);
    // Writes through a temporary file, so a failed build leaves no half file.
    // Throws std::runtime_error.
    static void write(const std::string& path, const StereoBuffer& audio);
};
