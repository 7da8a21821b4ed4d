#pragma once
#include <string>
#include <vector>

// The built-in recorded runs, one row per course: the course identifier and its pose table
// (x, y, rotation at ticks t, t + 1, t + 2 for every third game tick). Read once at start-up
// by LevelData, which then releases it.
class LevelRecords {
public:
    struct Row {
        std::string id;
        std::vector<int> values;
    };
    // The rows; empty once released.
    static std::vector<Row>& data();
    // Frees the rows' memory.
    static void release();
};
