#pragma once
#include "util/misc/IUpdateable3.h"

// An effect updated once per frame by the effect manager, which drops it once it asks.
class IFX : public IUpdateable3 {
public:
    virtual bool isReadyToBeRemoved() const = 0;
};
