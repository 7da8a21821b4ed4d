#pragma once
#include <vector>
#include "../game/Level.h"
