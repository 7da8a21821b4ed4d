#pragma once
#include "TorvexBrovik.h"
#include "platform/display/Event.h"
#include "platform/display/Sprite.h"
#include "util/misc/Updater.h"

// Stands in for the vehicle select in tests about the run: an empty screen that goes on to the
// run two frames after it is shown, as the vehicle select's Play does, with the stored look.
class VehicleSelectStandIn : public plat::Sprite {
public:
    VehicleSelectStandIn() {
        TorvexBrovik::drawCommonBg(*this, TorvexBrovik::screenWidth(), TorvexBrovik::screenHeight());
        addEventListener(plat::Event::ADDED_TO_STAGE, [this](plat::Event&) {
            Updater::getInstance().delayedCall([] { TorvexBrovik::setState(TorvexBrovik::GAME); }, 2, this);
        });
        addEventListener(plat::Event::REMOVED_FROM_STAGE,
                         [this](plat::Event&) { Updater::getInstance().removeDelayedCalls(this); });
    }
    ~VehicleSelectStandIn() override { Updater::getInstance().removeDelayedCalls(this); }
};
