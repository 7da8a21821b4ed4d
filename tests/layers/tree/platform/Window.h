#pragma once
#include <util/Widget.h>
