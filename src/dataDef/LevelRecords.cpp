#include "dataDef/LevelRecords.h"

#include <cstdint>

#include "platform/core/FileBytes.h"
#include "util/misc/Debug.h"

namespace {
const char MAGIC[4] = {'T', 'V', 'G', 'R'};
constexpr uint8_t VERSION = 1;
constexpr size_t HEADER_SIZE = 4 + 1 + 4 + 4; // magic, version, payload size, payload checksum
constexpr size_t MAX_ID_LENGTH = 64;
// The shipped file is about 35 KB: eighteen rows of a few thousand values. The caps leave room
// for many more and longer runs, and bound what a damaged file can make the reader take.
constexpr size_t MAX_FILE_BYTES = 4u << 20;
constexpr uint32_t MAX_ROWS = 1024;

uint32_t checksum(const char* p, size_t n) {
    uint32_t h = 2166136261u; // FNV-1a
    for (size_t i = 0; i < n; ++i) {
        h ^= static_cast<uint8_t>(p[i]);
        h *= 16777619u;
    }
    return h;
}

void putU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

uint32_t getU32(const char* p) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(p[i])) << (8 * i);
    return v;
}

void putVarint(std::string& out, uint32_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7F) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}

// Reads the payload front to back and never past its end.
class Reader {
public:
    Reader(const char* p, size_t n) : _p(p), _n(n) {}
    size_t left() const { return _n - _at; }
    bool varint(uint32_t* v) {
        uint32_t r = 0;
        for (int i = 0; i < 5; ++i) {
            if (_at >= _n) return false;
            const uint8_t b = static_cast<uint8_t>(_p[_at++]);
            if (i == 4 && b > 0x0F) return false; // more than 32 bits
            r |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
            if (!(b & 0x80)) {
                *v = r;
                return true;
            }
        }
        return false;
    }
    bool bytes(size_t n, std::string* out) {
        if (n > left()) return false;
        out->assign(_p + _at, n);
        _at += n;
        return true;
    }

private:
    const char* _p;
    size_t _n;
    size_t _at = 0;
};

uint32_t zigzag(int32_t v) { return (static_cast<uint32_t>(v) << 1) ^ static_cast<uint32_t>(v >> 31); }
int32_t unzigzag(uint32_t z) { return static_cast<int32_t>((z >> 1) ^ (0u - (z & 1u))); }
} // namespace

std::vector<LevelRecords::Row>& LevelRecords::data() {
    static std::vector<Row> rows;
    return rows;
}

void LevelRecords::release() { std::vector<Row>().swap(data()); }

std::string LevelRecords::pack(const std::vector<Row>& rows) {
    std::string payload;
    putVarint(payload, static_cast<uint32_t>(rows.size()));
    for (const Row& row : rows) {
        putVarint(payload, static_cast<uint32_t>(row.id.size()));
        payload += row.id;
        putVarint(payload, static_cast<uint32_t>(row.values.size()));
        for (size_t i = 0; i < row.values.size(); ++i) {
            const uint32_t before = i >= 3 ? static_cast<uint32_t>(row.values[i - 3]) : 0u;
            // Wrapping difference: any two 32-bit values round-trip.
            putVarint(payload, zigzag(static_cast<int32_t>(static_cast<uint32_t>(row.values[i]) - before)));
        }
    }
    std::string out(MAGIC, sizeof MAGIC);
    out.push_back(static_cast<char>(VERSION));
    putU32(out, static_cast<uint32_t>(payload.size()));
    putU32(out, checksum(payload.data(), payload.size()));
    return out + payload;
}

bool LevelRecords::unpack(const std::string& bytes, std::vector<Row>* rows, std::string* error) {
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (bytes.size() < HEADER_SIZE || bytes.compare(0, 4, MAGIC, 4) != 0) return fail("not a ghost run file");
    if (static_cast<uint8_t>(bytes[4]) != VERSION)
        return fail("unknown version " + std::to_string(static_cast<uint8_t>(bytes[4])));
    const uint32_t size = getU32(bytes.data() + 5);
    if (size != bytes.size() - HEADER_SIZE)
        return fail("holds " + std::to_string(bytes.size() - HEADER_SIZE) + " bytes of rows, its header says " + std::to_string(size));
    const char* payload = bytes.data() + HEADER_SIZE;
    if (checksum(payload, size) != getU32(bytes.data() + 9)) return fail("checksum mismatch");

    Reader in(payload, size);
    uint32_t count = 0;
    // A row takes at least three bytes (identifier length, one identifier byte, value count),
    // a value at least one: no count can claim more than the bytes left can hold, and rows are
    // taken one by one as they read, so a damaged count costs nothing before it is found.
    if (!in.varint(&count) || count > MAX_ROWS || count > in.left() / 3) return fail("bad row count");
    std::vector<Row> out;
    for (uint32_t r = 0; r < count; ++r) {
        Row& row = out.emplace_back();
        uint32_t idLength = 0, values = 0;
        if (!in.varint(&idLength) || idLength == 0 || idLength > MAX_ID_LENGTH || !in.bytes(idLength, &row.id))
            return fail("row " + std::to_string(r + 1) + ": bad course identifier");
        if (!in.varint(&values) || values > in.left()) return fail("row " + std::to_string(r + 1) + ": bad value count");
        row.values.resize(values);
        for (uint32_t i = 0; i < values; ++i) {
            uint32_t z = 0;
            if (!in.varint(&z)) return fail("row " + std::to_string(r + 1) + ": cut short");
            const uint32_t before = i >= 3 ? static_cast<uint32_t>(row.values[i - 3]) : 0u;
            row.values[i] = static_cast<int32_t>(before + static_cast<uint32_t>(unzigzag(z)));
        }
    }
    if (in.left() != 0) return fail(std::to_string(in.left()) + " bytes after the last row");
    *rows = std::move(out);
    return true;
}

bool LevelRecords::load(const std::string& path) {
    data().clear();
    std::string bytes, why;
    if (plat::FileBytes::read(path, MAX_FILE_BYTES, &bytes, &why) != plat::FileBytes::Status::Ok) {
        Debug::print("LevelRecords.load() - no ghost runs, " + why, "FF3333");
        return false;
    }
    std::string error;
    if (!unpack(bytes, &data(), &error)) {
        Debug::print("LevelRecords.load() - no ghost runs, " + path + " is damaged: " + error, "FF3333");
        return false;
    }
    return true;
}
