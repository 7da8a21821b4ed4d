#pragma once
// Every model of the shared asset zip, by the base name the game asks for.
#include "ModelMesh.h"

#include <functional>
#include <string>
#include <vector>

struct ModelDefinition {
    std::string name;
    std::function<ModelMesh()> build;
};

class ModelCatalog {
public:
    static const std::vector<ModelDefinition>& all();
    static const ModelDefinition* find(const std::string& name);
};
