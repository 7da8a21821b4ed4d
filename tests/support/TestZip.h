#pragma once
// Zip archives built in memory with libzip, for tests that need a course zip, an asset zip or
// a broken one to start from.
#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

class TestZip {
public:
    struct Item {
        std::string name;
        std::string content;
        bool directory = false; // a folder entry (a name ending in "/" is one too)
        bool store = false;     // no compression
    };

    // The archive's bytes, entries in the given order; empty when libzip refuses an entry.
    static std::string make(const std::vector<Item>& items) {
        zip_error_t err;
        zip_error_init(&err);
        zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &err);
        zip_t* z = out ? zip_open_from_source(out, ZIP_TRUNCATE, &err) : nullptr;
        zip_error_fini(&err);
        if (!z) {
            if (out) zip_source_free(out);
            return {};
        }
        zip_source_keep(out);
        bool ok = true;
        for (const Item& it : items) {
            if (it.directory || (!it.name.empty() && it.name.back() == '/')) {
                std::string dir = it.name;
                if (!dir.empty() && dir.back() == '/') dir.pop_back();
                ok = ok && zip_dir_add(z, dir.c_str(), ZIP_FL_ENC_UTF_8) >= 0;
                continue;
            }
            // libzip reads the buffer at zip_close: hand it a copy it frees itself.
            void* copy = nullptr;
            if (!it.content.empty()) {
                copy = std::malloc(it.content.size());
                std::memcpy(copy, it.content.data(), it.content.size());
            }
            zip_source_t* s = zip_source_buffer(z, copy, it.content.size(), copy != nullptr);
            const zip_int64_t idx = s ? zip_file_add(z, it.name.c_str(), s, ZIP_FL_ENC_UTF_8) : -1;
            if (idx < 0) {
                if (s) zip_source_free(s);
                ok = false;
                continue;
            }
            if (it.store) zip_set_file_compression(z, static_cast<zip_uint64_t>(idx), ZIP_CM_STORE, 0);
        }
        if (!ok || zip_close(z) != 0) {
            if (!ok) zip_discard(z);
            zip_source_free(out);
            return {};
        }
        std::string bytes;
        if (zip_source_open(out) == 0) {
            zip_source_seek(out, 0, SEEK_END);
            bytes.resize(static_cast<size_t>(zip_source_tell(out)));
            zip_source_seek(out, 0, SEEK_SET);
            if (zip_source_read(out, bytes.data(), bytes.size()) != static_cast<zip_int64_t>(bytes.size())) bytes.clear();
            zip_source_close(out);
        }
        zip_source_free(out);
        return bytes;
    }

    // Writes the archive to a file; false when it cannot be made or written.
    static bool write(const std::vector<Item>& items, const std::string& path) {
        const std::string bytes = make(items);
        if (bytes.empty()) return false;
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f << bytes;
        return static_cast<bool>(f);
    }
};
