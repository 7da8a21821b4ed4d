#pragma once
#include "game/level/objects/LevelObject.h"

// A place the run starts from or returns to; only its kind and pos matter.
class CheckPoint : public LevelObject {};
