#pragma once
#include <pugixml.hpp>

// Tuning values and build flags. Defaults hold until init() reads the course settings file.
class Config {
public:
    static inline double simulationSpeed = 1;
    static inline double vehicleRotationDampning = 0.84;
    static inline double engineDampning = 0.97;
    static inline double backwardLeanSpeed = 5;
    static inline double forwardLeanSpeed = 5;
    static inline int explodeTime = 1000;
    static inline int pickupTime = 2000;
    static inline int stuntTime = 1000;
    static inline bool loadLevelZip = true;
    static inline bool recordingEnabled = false;

    // Applies every `setting` (id, value) under every `config` child of the root, in
    // document order; unknown ids are ignored and a later id wins.
    static void init(const pugi::xml_document& document);
    // Back to the defaults.
    static void resetForTests();
};
