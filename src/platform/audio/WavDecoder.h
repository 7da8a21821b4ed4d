#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// RIFF/WAVE reader for 16-bit integer and 32-bit float PCM, mono or stereo, any rate.
class WavDecoder {
public:
    struct Result {
        std::vector<float> stereo; // interleaved left, right
        int rate = 0;
    };

    static bool looksLikeWav(const uint8_t* data, size_t size);
    // False with *error set when the data is not a WAV file we can play.
    static bool decode(const uint8_t* data, size_t size, Result& out, std::string* error);
};

} // namespace plat
