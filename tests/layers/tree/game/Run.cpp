#include "game/Level.h"
#include "Level.h"
#include "Config.h"
#include "dataDef/Data.h"
#include <string>
#include "nlohmann/json.hpp"
  #  include "ui/Panel.h"
