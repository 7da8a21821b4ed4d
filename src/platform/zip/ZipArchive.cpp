/*
 * Reads zip archives through libzip, either a whole archive from memory or one named entry from a
 * file on disk. Both routes compare the stated size of an entry with the limits before unpacking,
 * then hand it to inflateEntry(), which holds the data to that stated size. Failures come back as
 * an empty optional with a message in the caller's string if one was given. The libzip handles
 * live only during a call, while the results own their bytes.
 */
#include "platform/zip/ZipArchive.h"

#include <zip.h>

#include <algorithm>
#include <memory>

namespace plat {

namespace {

// zip_discard closes the archive without writing anything back, which suits handles used just for
// reading.
struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct FileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

std::string zipMessage(zip_t* z) { return zip_error_strerror(zip_get_error(z)); }

// Inflates entry i of its stated size into out: in chunks up to that size and one byte
// beyond, so the buffer grows only with bytes that really come out, and an entry longer than
// it says is caught the moment it passes its size. Empty on success, else the message.
std::string inflateEntry(zip_t* zip, zip_uint64_t i, uint64_t claimed, const std::string& what, std::vector<uint8_t>& out) {
    std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(zip, i, 0));
    if (!file) return "cannot open " + what + ": " + zipMessage(zip);
    constexpr uint64_t CHUNK = 64u << 10;
    // Reserves at most 1 MiB up front, however large the stated size is.
    out.reserve(static_cast<size_t>(std::min(claimed, CHUNK * 16)));
    uint8_t chunk[CHUNK];
    for (;;) {
        // out.size() never exceeds claimed here, so the subtraction cannot wrap. For a stated size
        // of 10 the first request is 11 bytes: an honest entry yields 10, then 0 on the next
        // one-byte request, while a longer one yields 11 and fails below.
        const uint64_t want = std::min<uint64_t>(CHUNK, claimed - out.size() + 1);
        zip_int64_t n = zip_fread(file.get(), chunk, want);
        if (n < 0) return "cannot read " + what + ": " + zip_error_strerror(zip_file_get_error(file.get()));
        if (n == 0) break;
        if (out.size() + static_cast<uint64_t>(n) > claimed) return what + " is longer than its stated size";
        out.insert(out.end(), chunk, chunk + n);
    }
    // The data ended early; without this test a truncated entry would pass as complete.
    if (out.size() != claimed) return what + " is shorter than its stated size";
    return {};
}

} // namespace

std::optional<ZipArchive> ZipArchive::read(const void* data, size_t size, std::string* error) {
    return read(data, size, error, Limits{});
}

std::optional<ZipArchive> ZipArchive::read(const void* data, size_t size, std::string* error, const Limits& limits) {
    auto fail = [&](const std::string& message) -> std::optional<ZipArchive> {
        if (error) *error = message;
        return std::nullopt;
    };
    // libzip would open nothing at all as a new, empty archive; as input it is no archive.
    if (size == 0 || !data) return fail("not a zip archive: no data");

    zip_error_t zerr;
    zip_error_init(&zerr);
    // The 0 tells libzip not to free the buffer. It reads the caller's memory in place, so data
    // must stay valid until this call returns.
    zip_source_t* src = zip_source_buffer_create(data, size, 0, &zerr);
    if (!src) {
        std::string m = zip_error_strerror(&zerr);
        zip_error_fini(&zerr);
        return fail("cannot read zip: " + m);
    }
    std::unique_ptr<zip_t, ZipCloser> zip(zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &zerr));
    if (!zip) {
        std::string m = zip_error_strerror(&zerr);
        zip_error_fini(&zerr);
        // A successful open takes over the source, but a failed one leaves it with the caller, so
        // it is freed only on this path.
        zip_source_free(src);
        return fail("not a readable zip archive: " + m);
    }
    zip_error_fini(&zerr);

    zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    if (count < 0) return fail("cannot read zip: " + zipMessage(zip.get()));
    // Checked before the reserve below, so the entry count cannot cause an allocation beyond the
    // limit.
    if (static_cast<uint64_t>(count) > limits.maxEntries)
        return fail("zip has " + std::to_string(count) + " entries, more than the limit of " + std::to_string(limits.maxEntries));

    ZipArchive archive;
    archive.entries_.reserve(static_cast<size_t>(count));
    uint64_t total = 0;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip.get(), i, 0, &st) != 0) return fail("cannot read zip entry " + std::to_string(i) + ": " + zipMessage(zip.get()));
        ZipEntry entry;
        entry.name = (st.valid & ZIP_STAT_NAME) && st.name ? st.name : "";
        // Zip has no separate directory type in its names; a trailing slash marks one.
        entry.directory = !entry.name.empty() && entry.name.back() == '/';
        std::string what = "zip entry \"" + entry.name + "\"";

        // An entry without a stated size counts as 0 bytes, so inflateEntry() refuses it as soon
        // as it yields data.
        uint64_t claimed = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        uint64_t cap = limits.maxEntryBytes;
        // entryCap may lower the limit for a name but not raise it above maxEntryBytes. Returning
        // no value skips the entry: it stays in the list with its name and no bytes, and does not
        // count towards the total. Directories are not put to it.
        if (limits.entryCap && !entry.directory) {
            const std::optional<uint64_t> own = limits.entryCap(entry.name);
            if (!own) {
                entry.skipped = true;
                archive.entries_.push_back(std::move(entry));
                continue;
            }
            cap = std::min(cap, *own);
        }
        if (claimed > cap)
            return fail(what + " is too large (" + std::to_string(claimed) + " bytes, at most " + std::to_string(cap) + ")");
        // Tested before unpacking. With a total limit of 100 and 80 bytes already read, an entry
        // stating 30 is refused without being inflated.
        if (total + claimed > limits.maxTotalBytes) return fail("zip content is too large: more than " + std::to_string(limits.maxTotalBytes) + " bytes");

        if (std::string why = inflateEntry(zip.get(), i, claimed, what, entry.bytes); !why.empty()) return fail(why);
        // inflateEntry() succeeded, so claimed is exactly the number of bytes unpacked.
        total += claimed;
        archive.entries_.push_back(std::move(entry));
    }
    return archive;
}

std::optional<std::vector<uint8_t>> ZipArchive::readEntry(const std::string& path, const std::string& name,
                                                          std::string* error) {
    return readEntry(path, name, error, Limits{});
}

std::optional<std::vector<uint8_t>> ZipArchive::readEntry(const std::string& path, const std::string& name,
                                                          std::string* error, const Limits& limits) {
    auto fail = [&](const std::string& message) -> std::optional<std::vector<uint8_t>> {
        if (error) *error = message;
        return std::nullopt;
    };
    int zerr = 0;
    std::unique_ptr<zip_t, ZipCloser> zip(zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &zerr));
    if (!zip) {
        // zip_open reports a bare code, which needs wrapping in a zip_error_t before libzip can
        // put it into words.
        zip_error_t e;
        zip_error_init_with_code(&e, zerr);
        std::string m = zip_error_strerror(&e);
        zip_error_fini(&e);
        return fail("cannot open " + path + " as a zip: " + m);
    }
    const std::string what = "zip entry \"" + name + "\" of " + path;
    // The name is matched against the bytes stored in the archive, without any conversion of
    // encoding.
    const zip_int64_t i = zip_name_locate(zip.get(), name.c_str(), ZIP_FL_ENC_RAW);
    if (i < 0) return fail(what + " is missing");
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(zip.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0) return fail("cannot read " + what + ": " + zipMessage(zip.get()));
    const uint64_t claimed = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
    // Just the per-entry limit applies here; the entry count, the total and entryCap are not
    // consulted.
    if (claimed > limits.maxEntryBytes)
        return fail(what + " is too large (" + std::to_string(claimed) + " bytes, at most " + std::to_string(limits.maxEntryBytes) + ")");
    std::vector<uint8_t> bytes;
    if (std::string why = inflateEntry(zip.get(), static_cast<zip_uint64_t>(i), claimed, what, bytes); !why.empty()) return fail(why);
    return bytes;
}

// A linear search that returns the first entry with exactly this name, skipped ones and
// directories included. The pointer refers into this archive's own list, so it must not outlive
// the archive.
const ZipEntry* ZipArchive::find(const std::string& name) const {
    for (const ZipEntry& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

} // namespace plat
