#include "Config.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "util/misc/Debug.h"

namespace {
// A setting's value as a number; false when it is not one.
bool readNumber(const char* text, double* out) {
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r') ++text;
    if (!*text) return false;
    char* end = nullptr;
    double v = std::strtod(text, &end);
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    if (*end) return false;
    *out = v;
    return true;
}
// The recognised settings and the values each may take.
struct Range {
    const char* id;
    double* value;
    double min, max;
};
const Range RANGES[] = {
    {"simulation_speed", &Config::simulationSpeed, 0.01, 10},
    {"vehicleRotationDampning", &Config::vehicleRotationDampning, 0, 1},
    {"engineDampning", &Config::engineDampning, 0, 1},
    {"backwardLeanSpeed", &Config::backwardLeanSpeed, 0, 1000},
    {"forwardLeanSpeed", &Config::forwardLeanSpeed, 0, 1000},
};
} // namespace

void Config::init(const pugi::xml_document& document) {
    pugi::xml_node root = document.document_element();
    for (pugi::xml_node config : root.children("config")) {
        for (pugi::xml_node setting : config.children("setting")) {
            const std::string id = setting.attribute("id").value();
            double value = 0;
            const Range* range = nullptr;
            for (const Range& r : RANGES)
                if (id == r.id) range = &r;
            if (!range) continue;
            double& target = *range->value;
            if (!readNumber(setting.attribute("value").value(), &value)) {
                // A tuning value that is not a number would poison the physics: keep the default.
                Debug::print("Config.init() - setting " + id + " has no numeric value, keeping " + std::to_string(target), "FF3333");
                continue;
            }
            // Out of its range a value hangs or aborts the physics, or makes the car undrivable.
            if (!(value >= range->min && value <= range->max)) {
                Debug::print("Config.init() - setting " + id + " " + std::to_string(value) + " is outside " + std::to_string(range->min) +
                                 ".." + std::to_string(range->max) + ", keeping " + std::to_string(target),
                             "FF3333");
                continue;
            }
            target = value;
        }
    }
}

void Config::resetForTests() {
    simulationSpeed = 1;
    vehicleRotationDampning = 0.84;
    engineDampning = 0.97;
    backwardLeanSpeed = 5;
    forwardLeanSpeed = 5;
    explodeTime = 1000;
    pickupTime = 2000;
    stuntTime = 1000;
    loadLevelZip = true;
    recordingEnabled = false;
}
