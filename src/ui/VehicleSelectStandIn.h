#pragma once
#include "platform/display/Sprite.h"

// The panel of "car_select" until the vehicle select exists: an empty screen that goes on to
// the run two frames after it is shown, as the vehicle select's Play does, with the stored look.
class VehicleSelectStandIn : public plat::Sprite {
public:
    VehicleSelectStandIn();
    ~VehicleSelectStandIn() override;
};
