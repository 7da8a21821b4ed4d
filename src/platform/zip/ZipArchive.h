#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace plat {

// One file of a zip archive.
struct ZipEntry {
    std::string name;           // full path inside the archive, folders included
    std::vector<uint8_t> bytes; // uncompressed content
    bool directory = false;     // a folder entry (name ends in '/'), without content
    bool skipped = false;       // an entry the reader did not ask for: listed, never inflated
};

// A zip archive read whole from memory: every entry in the archive's own order.
class ZipArchive {
public:
    struct Limits {
        // Caps on the uncompressed sizes, so a small archive cannot claim gigabytes.
        uint64_t maxTotalBytes = 512ull << 20;
        uint64_t maxEntryBytes = 256ull << 20;
        uint64_t maxEntries = 100000;
        // The cap on one entry by its name, within maxEntryBytes; nullopt: the entry is not
        // wanted and is listed without its bytes. Unset: every entry is read.
        std::function<std::optional<uint64_t>(const std::string& name)> entryCap = nullptr;
    };

    // Reads the archive in `data`. Truncated or garbage bytes, an entry that fails to read
    // (bad checksum, encryption, unknown method) or sizes beyond the limits give nullopt and
    // *error set to a message. An entry's size is checked against its cap as its header
    // states it and again while it inflates, which stops at the stated size: a header that
    // lies cannot make the reader take more.
    static std::optional<ZipArchive> read(const void* data, size_t size, std::string* error);
    static std::optional<ZipArchive> read(const void* data, size_t size, std::string* error, const Limits& limits);
    static std::optional<ZipArchive> read(const std::vector<uint8_t>& data, std::string* error) {
        return read(data.data(), data.size(), error);
    }

    // One entry of the archive file at path, by its full name, read from the disk without
    // the rest; its stated size is held to limits.maxEntryBytes as read() holds it. nullopt
    // and *error set when the file, the entry or its bytes cannot be read.
    static std::optional<std::vector<uint8_t>> readEntry(const std::string& path, const std::string& name,
                                                         std::string* error);
    static std::optional<std::vector<uint8_t>> readEntry(const std::string& path, const std::string& name,
                                                         std::string* error, const Limits& limits);

    const std::vector<ZipEntry>& entries() const { return entries_; }
    std::vector<ZipEntry>& entries() { return entries_; }
    // The first entry with exactly this full name, or null.
    const ZipEntry* find(const std::string& name) const;

private:
    std::vector<ZipEntry> entries_;
};

} // namespace plat
