#pragma once
#include <string>
#include <vector>

// The built-in recorded runs, one row per course: the course identifier and its pose table
// (x, y, rotation at ticks t, t + 1, t + 2 for every third game tick). The game reads them
// from a packed file at start-up (load); LevelData then takes them over and releases the table.
class LevelRecords {
public:
    struct Row {
        std::string id;
        std::vector<int> values;
        bool operator==(const Row&) const = default;
    };
    // The packed file's name in the assets folder.
    static inline const std::string FILE_NAME = "ghost_runs.bin";

    // The rows; empty once released.
    static std::vector<Row>& data();
    // Frees the rows' memory.
    static void release();

    // Replaces the rows with those of the packed file. A missing or damaged file is traced
    // and leaves no rows (every course then plays without a ghost).
    static bool load(const std::string& path);

    // The packed form, little-endian: "TVGR", a version byte (1), the payload's size and its
    // FNV-1a checksum (32 bits each), then the payload: the row count, and per row the
    // identifier's length and bytes, the value count and the values. Counts are varints; each
    // value is stored as its difference to the value three slots before (the same quantity of
    // the previous sample), zig-zag varint coded, so a step of a run takes one byte.
    static std::string pack(const std::vector<Row>& rows);
    // False, with *error saying why and *rows untouched, unless the bytes are one whole,
    // intact packed file.
    static bool unpack(const std::string& bytes, std::vector<Row>* rows, std::string* error);
};
