#include "util/Widget.h"
#include "game/Level.h"
