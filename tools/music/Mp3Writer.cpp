/*
 * Encodes a stereo buffer to MP3 in memory, then puts it on disk under a temporary name and
 * renames it. The encoder calls depend on their order: settings, lame_init_params, the audio, the
 * flush, and only then the info tag, which is known once everything is encoded.
 */
#include "Mp3Writer.h"

#include <lame/lame.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// Closes the encoder on the throwing paths of encode too.
struct LameDeleter {
    void operator()(lame_global_flags* g) const { lame_close(g); }
};

} // namespace

std::string Mp3Writer::encode(const StereoBuffer& audio)
{
    std::unique_ptr<lame_global_flags, LameDeleter> lame(lame_init());
    if (!lame)
        throw std::runtime_error("cannot start the MP3 encoder");
    lame_global_flags* g = lame.get();
    lame_set_in_samplerate(g, 44100);
    lame_set_out_samplerate(g, 44100);
    lame_set_num_channels(g, 2);
    lame_set_mode(g, JOINT_STEREO);
    lame_set_VBR(g, vbr_off);
    lame_set_brate(g, 128);
    lame_set_quality(g, 2);
    lame_set_bWriteVbrTag(g, 1);
    // Keeps LAME from putting an ID3 tag in front, so the info frame stays at offset 0, where the
    // replacement below expects it.
    lame_set_write_id3tag_automatic(g, 0);
    if (lame_init_params(g) < 0)
        throw std::runtime_error("the MP3 encoder refused its settings");

    std::string out;
    const int chunk = 8192;
    // LAME's worst case for one call is 1.25 bytes a sample plus 7200, here 17440 bytes.
    std::vector<unsigned char> buf(chunk * 5 / 4 + 7200);
    const size_t n = audio.left.size();
    for (size_t at = 0; at < n; at += chunk) {
        int len = static_cast<int>(std::min<size_t>(chunk, n - at));
        int bytes = lame_encode_buffer_ieee_float(g, audio.left.data() + at, audio.right.data() + at, len, buf.data(),
                                                  static_cast<int>(buf.size()));
        if (bytes < 0)
            throw std::runtime_error("MP3 encoding failed (" + std::to_string(bytes) + ")");
        // LAME buffers input, so a call may return 0 bytes; the flush brings out the rest.
        out.append(reinterpret_cast<const char*>(buf.data()), bytes);
    }
    int bytes = lame_encode_flush(g, buf.data(), static_cast<int>(buf.size()));
    if (bytes < 0)
        throw std::runtime_error("MP3 encoding failed at the end");
    out.append(reinterpret_cast<const char*>(buf.data()), bytes);

    // The encoder left room for the info tag in the first frame.
    size_t tagSize = lame_get_lametag_frame(g, buf.data(), buf.size());
    if (tagSize == 0 || tagSize > out.size())
        throw std::runtime_error("the MP3 encoder gave no info tag");
    // Overwrites the placeholder with the same number of bytes, so the audio frames after it do
    // not move.
    out.replace(0, tagSize, reinterpret_cast<const char*>(buf.data()), tagSize);
    return out;
}

void Mp3Writer::write(const std::string& path, const StereoBuffer& audio)
{
    std::string bytes = encode(audio);
    std::string tmp = path + ".part";
    {
        // The stream lives in its own block so that it is closed before the rename.
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f)
            throw std::runtime_error("cannot open " + tmp + " for writing");
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!f)
            throw std::runtime_error("cannot write " + tmp);
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::filesystem::remove(tmp);
        throw std::runtime_error("cannot move " + tmp + " to " + path + ": " + ec.message());
    }
}
