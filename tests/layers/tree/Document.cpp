#include "Document.h"
#include "ui/Panel.h"
#include "game/Level.h"
#include "cn/Service.h"
