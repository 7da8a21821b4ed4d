// Packs recorded pose samples into the game's ghost run file:
//   ghostpack OUT.bin ID=SAMPLES ...
// Each SAMPLES file is one line of comma-separated integers, as `torvex-drive --record`
// writes it; ID is the course identifier the row is found by.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "dataDef/LevelRecords.h"

namespace {

int fail(const std::string& why) {
    std::cerr << "ghostpack: " << why << "\n";
    return 1;
}

// The integers of a samples file; false for anything but integers between commas.
bool readSamples(const std::string& path, std::vector<int>* out, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return *error = "cannot read " + path, false;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    out->clear();
    if (text.empty()) return true;
    size_t at = 0;
    while (true) {
        const size_t end = std::min(text.find(',', at), text.size());
        const std::string item = text.substr(at, end - at);
        char* stop = nullptr;
        errno = 0;
        const long v = std::strtol(item.c_str(), &stop, 10);
        if (item.empty() || stop != item.c_str() + item.size() || errno == ERANGE || v < std::numeric_limits<int>::min() ||
            v > std::numeric_limits<int>::max())
            return *error = path + ": value " + std::to_string(out->size() + 1) + " is not an integer", false;
        out->push_back(static_cast<int>(v));
        if (end == text.size()) return true;
        at = end + 1;
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return fail("usage: ghostpack OUT.bin ID=SAMPLES ...");
    const std::string outPath = argv[1];
    std::vector<LevelRecords::Row> rows;
    size_t values = 0;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const size_t eq = arg.find('=');
        if (eq == std::string::npos || eq == 0) return fail("\"" + arg + "\" is not ID=SAMPLES");
        LevelRecords::Row row;
        row.id = arg.substr(0, eq);
        for (const LevelRecords::Row& r : rows)
            if (r.id == row.id) return fail("course " + row.id + " is given twice");
        std::string error;
        if (!readSamples(arg.substr(eq + 1), &row.values, &error)) return fail(error);
        // The replay relies on every sample lying whole inside its row.
        const size_t n = row.values.size();
        for (size_t k = n >= 2 ? n - 2 : 0; k < n; ++k)
            if (k % 3 == 0 && row.values[k] != 0) return fail(row.id + ": its last sample is cut short");
        values += n;
        rows.push_back(std::move(row));
    }
    const std::string bytes = LevelRecords::pack(rows);
    const std::string part = outPath + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) return fail("cannot write " + part);
    }
    std::error_code ec;
    std::filesystem::rename(part, outPath, ec);
    if (ec) return fail("cannot write " + outPath + ": " + ec.message());
    std::cout << "ghostpack: " << rows.size() << " runs, " << values << " values in " << bytes.size() << " bytes\n";
    return 0;
}
