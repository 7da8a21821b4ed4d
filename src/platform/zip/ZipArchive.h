#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plat {

// One file of a zip archive.
struct ZipEntry {
    std::string name;           // full path inside the archive, folders included
    std::vector<uint8_t> bytes; // uncompressed content
    bool directory = false;     // a folder entry (name ends in '/'), without content
};

// A zip archive read whole from memory: every entry in the archive's own order.
class ZipArchive {
public:
    struct Limits {
        // Caps on the uncompressed sizes, so a small archive cannot claim gigabytes.
        uint64_t maxTotalBytes = 512ull << 20;
        uint64_t maxEntryBytes = 256ull << 20;
        uint64_t maxEntries = 100000;
    };

    // Reads the archive in `data`. Truncated or garbage bytes, an entry that fails to read
    // (bad checksum, encryption, unknown method) or sizes beyond the limits give nullopt and
    // *error set to a message.
    static std::optional<ZipArchive> read(const void* data, size_t size, std::string* error);
    static std::optional<ZipArchive> read(const void* data, size_t size, std::string* error, const Limits& limits);
    static std::optional<ZipArchive> read(const std::vector<uint8_t>& data, std::string* error) {
        return read(data.data(), data.size(), error);
    }

    const std::vector<ZipEntry>& entries() const { return entries_; }
    std::vector<ZipEntry>& entries() { return entries_; }
    // The first entry with exactly this full name, or null.
    const ZipEntry* find(const std::string& name) const;

private:
    std::vector<ZipEntry> entries_;
};

} // namespace plat
