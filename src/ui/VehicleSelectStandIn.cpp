/*
 * Draws the common background and, once on stage, schedules the change to the run.
 */
#include "ui/VehicleSelectStandIn.h"

#include "TorvexBrovik.h"
#include "platform/display/Event.h"
#include "util/misc/Updater.h"

VehicleSelectStandIn::VehicleSelectStandIn() {
    TorvexBrovik::drawCommonBg(*this, TorvexBrovik::screenWidth(), TorvexBrovik::screenHeight());
    addEventListener(plat::Event::ADDED_TO_STAGE, [this](plat::Event&) {
        Updater::getInstance().delayedCall([] { TorvexBrovik::setState(TorvexBrovik::GAME); }, 2, this);
    });
    // Calls are filed under this, so leaving the stage early cancels the pending change of screen.
    addEventListener(plat::Event::REMOVED_FROM_STAGE, [this](plat::Event&) { Updater::getInstance().removeDelayedCalls(this); });
}

VehicleSelectStandIn::~VehicleSelectStandIn() { Updater::getInstance().removeDelayedCalls(this); }
