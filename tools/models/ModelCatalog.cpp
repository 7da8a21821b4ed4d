/*
 * Pairs model names with the functions that build them in one shared table, and looks names up in
 * it.
 */
#include "ModelCatalog.h"

#include "ModelDefinitions.h"

const std::vector<ModelDefinition>& ModelCatalog::all() {
    // Filled on the first call and kept until the program ends, so references and pointers into it
    // stay valid. Only the builders are stored; a mesh is made each time build is called.
    static const std::vector<ModelDefinition> defs = {
        {"Barrel", models::barrel},
        {"ObstacleTire", models::obstacleTire},
        {"Roller", models::roller},
        {"ObstacleCylinder", models::obstacleCylinder},
        {"ObstacleContainer", models::obstacleContainer},
        {"ObstacleBoard", models::obstacleBoard},
        {"FinishSign", models::finishSign},
        {"ObstacleCar", models::obstacleCar},
        {"ObstacleCarSmashed", models::obstacleCarSmashed},
        {"ObstacleBoat", models::obstacleBoat},
        {"ObstacleBoatSmashed", models::obstacleBoatSmashed},
        {"SnowGroomer", models::snowGroomer},
        {"SnowGroomerSmashed", models::snowGroomerSmashed},
        {"ObstacleTelephoneBooth", models::telephoneBooth},
        {"ObstacleTelephoneBoothSmashed", models::telephoneBoothSmashed},
        {"MonsterTire", models::monsterTire},
        {"MonsterChassi", models::monsterChassi},
        {"MonsterBeetleChassi", models::monsterBeetleChassi},
        {"GhostBrovik", models::ghostBrovik},
    };
    return defs;
}

// Matches the exact spelling, case included. An unknown name gives nullptr, so test the result
// before use.
const ModelDefinition* ModelCatalog::find(const std::string& name) {
    for (const auto& d : all())
        if (d.name == name) return &d;
    return nullptr;
}
