/*
 * Reduces a run to one figure, the final time, and derives the medal, the score and the text form
 * from it. The text carries that figure but not the stopwatch and bonus behind it. Reading it back
 * puts the figure into the stopwatch and leaves the bonus at 0, so the rebuilt result yields the
 * same final time.
 */
#include "dataDef/LevelResult.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "dataDef/LevelData.h"
#include "dataDef/MedalData.h"
#include "util/misc/Debug.h"
#include "util/misc/NumberConversion.h"

namespace {
// A whole decimal number filling the field; false when the field is anything else.
bool readInt(const std::string& field, int* out) {
    if (field.empty()) return false;
    const char* first = field.data();
    const char* last = first + field.size();
    auto [ptr, ec] = std::from_chars(first, last, *out);
    // from_chars stops at the first character that does not fit, so "42x" is caught only by the
    // ptr test; a number too big for an int sets ec.
    return ec == std::errc() && ptr == last;
}
} // namespace

LevelResult::LevelResult(std::shared_ptr<LevelData> level) : levelData(std::move(level)) {
    if (levelData) id = levelData->id;
}

int LevelResult::getFinalTime() const {
    // Widened before subtracting, since the difference of two ints can overflow an int.
    const long long net = static_cast<long long>(stopWatchTime) - bonusTime;
    // Truncated toward zero: a bonus that outgrows the stopwatch by a second or more gives a
    // negative time, which beats every medal limit. Kept within an int so the text reads back.
    const long long whole = std::clamp(net / 1000 * 1000, -2147483000LL, 2147483000LL);
    // For example, a stopwatch of 45990 and a bonus of 3000 leave 42990, which becomes 42000.
    return static_cast<int>(whole);
}

const MedalData* LevelResult::getMedal() const {
    if (!levelData) return nullptr;
    const int f = getFinalTime();
    // Tried from gold down, so the best medal wins; a time equal to the limit still earns it. The
    // pointer leads into levelData and is good only while that level lives.
    if (f <= levelData->medalGold.time) return &levelData->medalGold;
    if (f <= levelData->medalSilver.time) return &levelData->medalSilver;
    if (f <= levelData->medalBronze.time) return &levelData->medalBronze;
    return nullptr;
}

std::string LevelResult::toString() const {
    return id + "|0|" + std::to_string(getFinalTime()) + "|" + std::to_string(levelData ? levelData->index : 0);
}

std::shared_ptr<LevelResult> LevelResult::fromString(const std::string& text) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        size_t bar = text.find('|', start);
        // Empty fields are kept, so the positions hold: "B05|0|42000|3" gives four fields, of
        // which the second is not read.
        fields.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    int time = 0;
    int index = 0;
    if (fields.size() < 4 || !readInt(fields[2], &time) || !readInt(fields[3], &index)) {
        Debug::print("LevelResult.fromString() - unreadable result \"" + text + "\"", "FF3333");
        return nullptr;
    }
    auto level = LevelData::getLevel(index);
    if (!level) {
        Debug::print("LevelResult.fromString() - result \"" + text + "\" names no course of the catalogue", "FF3333");
        return nullptr;
    }
    auto result = std::make_shared<LevelResult>(level);
    // Replaces the identifier the constructor took from the level, so the one in the text wins.
    result->id = fields[0];
    result->stopWatchTime = time;
    return result;
}

int LevelResult::getPelloraScore() const {
    const int f = getFinalTime();
    if (f == 0 || !levelData) return 0;
    // With a bronze limit of 60000 and a final time of 42000: 75000 - 42000 = 33000, and 33000 /
    // 50 = 660 points. From 1.25 times the bronze limit on, the score is 0.
    int s = NumberConversion::toInt(levelData->medalBronze.time * 1.25 - f);
    s = s / 50;
    return s < 0 ? 0 : s;
}
