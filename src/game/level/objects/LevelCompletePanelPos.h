#pragma once
#include "game/level/objects/LevelObject.h"

// Where the result panel stands in the course; a plain marker.
class LevelCompletePanelPos : public LevelObject {};
