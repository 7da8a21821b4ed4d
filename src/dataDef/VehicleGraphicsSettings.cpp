/*
 * Holds the body and paint lists in one shared catalogue and keeps a look consistent with them.
 * Setting the body also resets the paint and the environment map, so code that restores a look
 * sets the body first and the other fields after it. The body id and the name used in textures
 * differ for one body: "classic" has textures that begin with "beetle".
 */
#include "dataDef/VehicleGraphicsSettings.h"

namespace {
struct Catalogue {
    std::vector<std::string> geometryIds;
    std::vector<std::string> brovikPaints;
    std::vector<std::string> beetlePaints;
};
// Created on the first call and shared by all looks; the lists stay empty until init fills them.
Catalogue& catalogue() {
    static Catalogue c;
    return c;
}
} // namespace

const std::vector<std::string>& VehicleGraphicsSettings::GEOMETRY_IDS() { return catalogue().geometryIds; }

void VehicleGraphicsSettings::init() {
    Catalogue& c = catalogue();
    if (c.geometryIds.empty()) c.geometryIds = {GEOM_BROVIK, GEOM_BEETLE};
    // assign refills the same vector objects, which keeps references from getAvailablePaints
    // valid; references to single paints do not survive it.
    c.brovikPaints.assign({"fast_fire", "black", "beehive", "shark"});
    c.beetlePaints.assign({"blue_squid", "green_flames", "red_zebra", "secret_paint"});
}

VehicleGraphicsSettings::VehicleGraphicsSettings() {
    if (catalogue().geometryIds.empty()) init();
    setGeomID(GEOM_BEETLE);
}

void VehicleGraphicsSettings::setGeomID(const std::string& id) {
    // Must come before getAvailablePaints, which picks the list by _geomID.
    _geomID = id;
    useEnvMap = id == GEOM_BEETLE;
    const auto& paints = getAvailablePaints();
    paintID = paints.empty() ? "" : paints.front();
}

VehicleGraphicsSettings VehicleGraphicsSettings::fromString(const std::string& text) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        const size_t bar = text.find('|', start);
        fields.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    // Lets short texts through: "classic|black" reads its third field as "undefined", so the
    // environment map is off.
    auto field = [&](size_t i) { return i < fields.size() ? fields[i] : std::string("undefined"); };
    VehicleGraphicsSettings look;
    const std::string body = field(0);
    look.setGeomID(body == "beetle" ? GEOM_BEETLE : body);
    // Set after setGeomID, which would otherwise replace it with the body's first paint. The paint
    // is not checked against the body's list.
    look.paintID = field(1);
    look.useEnvMap = field(2) == "true";
    const std::string specular = field(3);
    // Only the word "null" means none, matching what toString writes; a missing field gives the
    // texture name "undefined".
    look.specularTexture = specular == "null" ? std::nullopt : std::optional<std::string>(specular);
    return look;
}

std::string VehicleGraphicsSettings::toString() const {
    return _geomID + "|" + paintID + "|" + (useEnvMap ? "true" : "false") + "|" + specularTexture.value_or("null");
}

std::string VehicleGraphicsSettings::texturePrefix() const { return _geomID == GEOM_BEETLE ? "beetle" : _geomID; }

// For body "classic" and paint "blue_squid" this gives "beetle_chassi_blue_squid".
std::string VehicleGraphicsSettings::getTextureChassi() const { return texturePrefix() + "_chassi_" + paintID; }

std::string VehicleGraphicsSettings::getTextureTire() const { return texturePrefix() + "_tire_" + paintID; }

const std::vector<std::string>& VehicleGraphicsSettings::getAvailablePaints() const {
    return _geomID == GEOM_BEETLE ? catalogue().beetlePaints : catalogue().brovikPaints;
}

VehicleGraphicsSettings VehicleGraphicsSettings::clone() const {
    VehicleGraphicsSettings copy;
    // Sets useEnvMap from the body, and that value stays: a "classic" look read with the flag
    // "false" has a clone with it true.
    copy.setGeomID(_geomID);
    copy.paintID = paintID;
    copy.specularTexture = specularTexture;
    return copy;
}
