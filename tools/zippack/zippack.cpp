// zippack OUT.zip @LIST | ENTRY=FILE...
// Writes a zip whose entries come in the given order, each with a fixed time stamp, so the
// same inputs always give the same bytes. A LIST file holds one "ENTRY=FILE" a line.
#include <zip.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {
// Appends to the entries already collected, so arguments and lists can be mixed. Empty lines are
// skipped; false means the file could not be opened.
bool readList(const std::string& path, std::vector<std::string>* out) {
    std::ifstream f(path);
    if (!f) return false;
    for (std::string line; std::getline(f, line);)
        if (!line.empty()) out->push_back(line);
    return true;
}
} // namespace

int main(int argc, char** argv) {
    static const char* const USAGE = "usage: zippack OUT.zip @LIST | ENTRY=FILE...\n";
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) return std::fputs(USAGE, stdout), 0;
    if (argc < 2) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    std::vector<std::string> entries;
    // Lists are expanded where they stand among the arguments, which keeps the entries in the
    // order given.
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (!a.empty() && a[0] == '@') {
            if (!readList(a.substr(1), &entries)) {
                std::fprintf(stderr, "zippack: cannot read %s\n", a.c_str() + 1);
                return 1;
            }
        } else {
            entries.push_back(a);
        }
    }
    std::string out = argv[1];
    // The archive is built beside the target and renamed at the end, so a failure before then
    // leaves an existing output untouched.
    std::string tmp = out + ".tmp";
    std::remove(tmp.c_str());
    int err = 0;
    zip_t* z = zip_open(tmp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) {
        std::fprintf(stderr, "zippack: cannot create %s\n", tmp.c_str());
        return 1;
    }
    for (const std::string& s : entries) {
        // Splits at the first '=', so "a=b=c" stores file "b=c" as entry "a". An entry name
        // therefore cannot contain '=', and an empty one is rejected.
        auto eq = s.find('=');
        if (eq == std::string::npos || eq == 0) {
            std::fprintf(stderr, "zippack: bad entry '%s' (want ENTRY=FILE)\n", s.c_str());
            zip_discard(z);
            return 1;
        }
        std::string entry = s.substr(0, eq), file = s.substr(eq + 1);
        zip_source_t* src = zip_source_file(z, file.c_str(), 0, -1);
        // A null source becomes -1 too, so one branch handles both failures. Without an overwrite
        // flag, a repeated entry name also fails here.
        zip_int64_t idx = src ? zip_file_add(z, entry.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
        if (idx < 0) {
            std::fprintf(stderr, "zippack: cannot add %s from %s: %s\n", entry.c_str(), file.c_str(), zip_strerror(z));
            // The archive owns the source only once the add succeeds; until then it must be freed
            // here.
            if (src) zip_source_free(src);
            zip_discard(z);
            return 1;
        }
        zip_file_set_mtime(z, static_cast<zip_uint64_t>(idx), 1577836800, 0); // 2020-01-01
        zip_set_file_compression(z, static_cast<zip_uint64_t>(idx), ZIP_CM_DEFLATE, 9);
    }
    // libzip reads and compresses the input files during the close, so an unreadable input may
    // only show up now. A failed close leaves the archive open, hence the discard.
    if (zip_close(z) != 0) {
        std::fprintf(stderr, "zippack: cannot write %s: %s\n", out.c_str(), zip_strerror(z));
        zip_discard(z);
        return 1;
    }
    if (std::rename(tmp.c_str(), out.c_str()) != 0) {
        std::fprintf(stderr, "zippack: cannot rename to %s\n", out.c_str());
        return 1;
    }
    return 0;
}
