#pragma once
#include <optional>
#include <string>
#include <vector>

// The vehicle's look: its body and paint, with a class-wide catalogue of the bodies and their
// paints, and a one-line text form "body|paint|envmap|specularTexture" kept in saved progress.
// Unknown body or paint ids are kept as they are (their texture names then find no picture);
// every body other than "classic" is treated like "brovik".
class VehicleGraphicsSettings {
public:
    static inline const std::string GEOM_BROVIK = "brovik";
    static inline const std::string GEOM_BEETLE = "classic";

    // Body ids in stepping order; empty until init runs.
    static const std::vector<std::string>& GEOMETRY_IDS();
    // Adds the bodies when the list is empty; in every case fills both paint lists anew (in
    // place, so lists handed out earlier stay valid).
    static void init();
    // A look read from its text form: a missing field reads as "undefined", body "beetle" is
    // "classic", the flag is true only for "true", "null" means no specular texture.
    static VehicleGraphicsSettings fromString(const std::string& text);

    // Body "classic" with its first paint and the shine. Runs init first when nobody has.
    VehicleGraphicsSettings();

    const std::string& geomID() const { return _geomID; }
    // Also resets the paint to the body's first and the shine to what the body has.
    void setGeomID(const std::string& id);

    std::string paintID;
    bool useEnvMap = true;
    // Travels with the look; nothing draws it.
    std::optional<std::string> specularTexture;

    std::string toString() const;
    std::string getTextureChassi() const;
    std::string getTextureTire() const;
    // The paint list of the look's body: the class-wide list itself.
    const std::vector<std::string>& getAvailablePaints() const;
    // Same body, paint and specular texture; the shine as the body demands.
    VehicleGraphicsSettings clone() const;

    bool operator==(const VehicleGraphicsSettings&) const = default;

private:
    std::string texturePrefix() const;
    std::string _geomID;
};
