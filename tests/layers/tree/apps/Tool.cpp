#include "game/Level.h"
#include "Config.h"
#include "ui/Panel.h"
