#include "util/Widget.h"
#include "Document.h"
