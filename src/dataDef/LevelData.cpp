/*
 * Parses course elements into records and keeps them in a static list, beside a static map of
 * recorded runs. init() fills both, taking the runs from the rows that LevelRecords holds at that
 * moment, so these must be loaded before it is called. The lookups return null for what is not
 * there. Absent or unreadable numbers become defaults instead of stopping the parse.
 */
#include "dataDef/LevelData.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "dataDef/LevelRecords.h"
#include "util/misc/Debug.h"
#include "platform/core/SafeText.h"

namespace {
std::string trimmed(const char* text) {
    std::string s = text ? text : "";
    const char* ws = " \t\r\n";
    size_t a = s.find_first_not_of(ws);
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(ws);
    return s.substr(a, b - a + 1);
}

std::string lower(std::string s) {
    // The parameter is unsigned char because tolower is undefined for negative char values.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// A medal time attribute: whole seconds, fraction digits dropped, absent or unreadable = 0.
int readSeconds(const std::string& text) {
    if (text.empty()) return 0;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || !std::isfinite(v)) return 0;
    v = std::trunc(v);
    // At the limit, 2000000 s gives 2000000000 ms, which still fits a 32-bit int.
    if (v > 2000000 || v < -2000000) return 0; // would overflow as milliseconds
    return static_cast<int>(v);
}

// "0x" + hex digits, or a decimal number; 0 when it reads as neither.
unsigned int readColour(const std::string& text) {
    if (text.empty()) return 0;
    char* end = nullptr;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        unsigned long v = std::strtoul(text.c_str() + 2, &end, 16);
        return static_cast<unsigned int>(v);
    }
    double v = std::strtod(text.c_str(), &end);
    // The range is checked before the cast, as converting a double that does not fit is undefined.
    if (end == text.c_str() || !std::isfinite(v) || v < 0 || v > 4294967295.0) return 0;
    return static_cast<unsigned int>(v);
}

// The stored time is 70 percent of the one in the file: "20" becomes 20000 ms and then 14000. A
// missing medal element reads as time 0 with an empty unlock, since pugixml's null nodes give
// empty attributes.
MedalData readMedal(const pugi::xml_node& medals, const std::string& type) {
    pugi::xml_node node = medals.child(type.c_str());
    int ms = readSeconds(trimmed(node.attribute("time").value())) * 1000;
    // The next double above 0.7 keeps the truncation exact for whole seconds (11 s -> 7700).
    ms = static_cast<int>(ms * 0.7000000000000001);
    return MedalData(type, ms, trimmed(node.attribute("unlock").value()));
}
} // namespace

LevelData::LevelData(const pugi::xml_node& element, int index) : index(index) {
    id = element.attribute("id").value();
    description = element.attribute("descr").value();

    pugi::xml_node medals = element.child("medals");
    medalGold = readMedal(medals, MedalData::G);
    medalSilver = readMedal(medals, MedalData::S);
    medalBronze = readMedal(medals, MedalData::B);
    // A better medal unlocks at least what a worse one does.
    if (!medalSilver.hasUnlock() && medalBronze.hasUnlock()) medalSilver.unlock = medalBronze.unlock;
    // Runs after the silver step, so a bronze unlock reaches gold through silver when neither has
    // its own.
    if (!medalGold.hasUnlock() && medalSilver.hasUnlock()) medalGold.unlock = medalSilver.unlock;

    environment = trimmed(element.child("environment").text().get());
    skyboxID = trimmed(element.child("skybox").text().get());
    fogColor = readColour(trimmed(element.child("fog").text().get()));
    const std::string far = trimmed(element.child("farclip").text().get());
    // An absent or blank element keeps the default without a message; only text that cannot be
    // used is logged.
    if (!far.empty()) {
        char* end = nullptr;
        double v = std::strtod(far.c_str(), &end);
        // Beyond a million units the camera's projection loses all depth precision.
        if (end != far.c_str() && std::isfinite(v) && v > 0 && v <= MAX_FAR_CLIP)
            farClip = v;
        else
            Debug::print("LevelData() - course " + plat::SafeText::quote(id) + " has an unreadable farclip " + plat::SafeText::quote(far) +
                             ", using 1500",
                         "FF3333");
    }

    // The folder is lower case while the file name keeps the id's case: "City1" gives
    // "levels/city1/level_City1", and a group "road" adds "_gfx_road.obj".
    const std::string base = "levels/" + lower(id) + "/level_" + id;
    for (pugi::xml_node group : element.children("materialgroup"))
        materialGroups.push_back(base + "_gfx_" + trimmed(group.text().get()) + ".obj");
    staticsPath = base + "_statics.obj";
    objectsPath = base + "_objs.xml";
    zipPath = "assets/" + lower(id) + ".zip";
}

std::string LevelData::getIDFromPath(const std::string& path) {
    const std::string marker = "_gfx_";
    size_t at = path.find(marker);
    if (at == std::string::npos) return "";
    size_t from = at + marker.size();
    // The size is tested before 4 is subtracted, which would otherwise wrap around. For
    // "a_gfx_road.obj", from is 6 and the size 14, so 14 - 4 - 6 = 4 characters remain: "road".
    if (path.size() < 4 || path.size() - 4 <= from) return "";
    return path.substr(from, path.size() - 4 - from);
}

std::vector<std::shared_ptr<LevelData>>& LevelData::catalogue() {
    static std::vector<std::shared_ptr<LevelData>> list;
    return list;
}

std::map<std::string, LevelData::Recording>& LevelData::recordings() {
    static std::map<std::string, Recording> table;
    return table;
}

void LevelData::init(const pugi::xml_document& document) {
    auto& list = catalogue();
    // A second call replaces the catalogue and the runs but leaves selectedLevel alone, so a
    // course chosen earlier stays alive through its shared pointer.
    list.clear();
    recordings().clear();

    int index = 0;
    for (pugi::xml_node level : document.document_element().children("level"))
        list.push_back(std::make_shared<LevelData>(level, index++));

    const auto started = std::chrono::steady_clock::now();
    size_t values = 0;
    // The vectors take over the rows' memory: each run is held once, by its vector.
    for (LevelRecords::Row& row : LevelRecords::data()) {
        // Counted before the move below empties the row; the extra 1 stands for its identifier.
        values += row.values.size() + 1;
        // With duplicate identifiers the last row wins. The run is const and shared, so a caller
        // can keep it after the table is cleared.
        recordings()[row.id] = std::make_shared<const std::vector<int>>(std::move(row.values));
    }
    // The rows have given up their values by now. Another init() finds no runs unless they are
    // loaded again.
    LevelRecords::release();
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    Debug::print("LevelData.init() ghost data processsed, " + std::to_string(values) + " values, in " + std::to_string(took) + "ms");
}

std::shared_ptr<LevelData> LevelData::getLevel(int index) {
    auto& list = catalogue();
    // The sign is tested first, because a negative index would turn into a huge size_t.
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<size_t>(index)];
}

std::shared_ptr<LevelData> LevelData::getLevelByID(const std::string& id) {
    // A linear search with an exact, case-sensitive match.
    for (auto& level : catalogue())
        if (level->id == id) return level;
    return nullptr;
}

int LevelData::getNumLevels() { return static_cast<int>(catalogue().size()); }

LevelData::Recording LevelData::getBundledRecording(const std::string& id) {
    auto& table = recordings();
    auto it = table.find(id);
    return it == table.end() ? nullptr : it->second;
}

void LevelData::resetForTests() {
    catalogue().clear();
    recordings().clear();
    selectedLevel.reset();
}
