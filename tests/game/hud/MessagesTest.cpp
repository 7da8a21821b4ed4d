#include "HudFixture.h"
