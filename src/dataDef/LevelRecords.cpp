#include "dataDef/LevelRecords.h"

namespace {
std::vector<LevelRecords::Row> buildRows() {
    // The table of built-in runs is added by the ghost-run data; none yet.
    return {};
}
} // namespace

std::vector<LevelRecords::Row>& LevelRecords::data() {
    static std::vector<Row> rows = buildRows();
    return rows;
}

void LevelRecords::release() {
    std::vector<Row>().swap(data());
}
