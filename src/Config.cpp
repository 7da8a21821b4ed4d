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
} // namespace

void Config::init(const pugi::xml_document& document) {
    pugi::xml_node root = document.document_element();
    for (pugi::xml_node config : root.children("config")) {
        for (pugi::xml_node setting : config.children("setting")) {
            const std::string id = setting.attribute("id").value();
            double value = 0;
            double* target = nullptr;
            if (id == "simulation_speed") target = &simulationSpeed;
            else if (id == "vehicleRotationDampning") target = &vehicleRotationDampning;
            else if (id == "engineDampning") target = &engineDampning;
            else if (id == "backwardLeanSpeed") target = &backwardLeanSpeed;
            else if (id == "forwardLeanSpeed") target = &forwardLeanSpeed;
            if (!target) continue;
            if (!readNumber(setting.attribute("value").value(), &value)) {
                // A tuning value that is not a number would poison the physics: keep the default.
                Debug::print("Config.init() - setting " + id + " has no numeric value, keeping " + std::to_string(*target), "FF3333");
                continue;
            }
            *target = value;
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
