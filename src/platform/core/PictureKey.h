#pragma once
#include <cstdint>
#include <cstring>
#include <string>

namespace plat {

// Everything a picture depends on, as bytes: two equal keys mean the same picture. A frame
// compares the key of what it would draw with the key of what it drew last, and keeps the
// last picture when they match. Numbers go in as the 32-bit floats the GPU sees, so a value
// that creeps below their precision (a camera easing to rest) counts as still.
class PictureKey {
public:
    void clear() { bytes_.clear(); }
    const std::string& bytes() const { return bytes_; }
    bool operator==(const PictureKey& o) const { return bytes_ == o.bytes_; }
    bool operator!=(const PictureKey& o) const { return bytes_ != o.bytes_; }
    void swap(PictureKey& o) { bytes_.swap(o.bytes_); }

    void add(double v) { put(static_cast<float>(v)); }
    void add(float v) { put(v); }
    void add(bool v) { put(static_cast<uint8_t>(v)); }
    void add(uint32_t v) { put(v); }
    void add(uint64_t v) { put(v); }
    void add(int v) { put(static_cast<int64_t>(v)); }
    void add(const void* p) { put(reinterpret_cast<uintptr_t>(p)); }
    void add(const std::string& s) {
        put(static_cast<uint64_t>(s.size()));
        bytes_.append(s);
    }
    // Large contents go in as a 64-bit digest, eight bytes at a time.
    void addDigest(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        uint64_t h = 0x9E3779B97F4A7C15ull ^ size;
        size_t i = 0;
        for (; i + 8 <= size; i += 8) {
            uint64_t w;
            std::memcpy(&w, p + i, 8);
            h = (h ^ w) * 0xFF51AFD7ED558CCDull;
            h ^= h >> 32;
        }
        for (; i < size; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
        put(h);
    }

private:
    template <class T>
    void put(T v) {
        char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        bytes_.append(b, sizeof(T));
    }
    std::string bytes_;
};

} // namespace plat
