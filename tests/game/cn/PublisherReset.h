#pragma once
#include "cn/Quenzel/AppConfig.h"
#include "cn/Quenzel/User.h"
#include "cn/Quenzel/Vrin.h"
#include "cn/Quenzel/VrinServer.h"
#include "cn/Quenzel/VrinSettings.h"
#include "util/communication/GameServices.h"

// Puts the publisher's process-wide state back as it is at launch, between tests.
inline void resetPublisherState() {
    User::resetForTests();
    AppConfig::resetForTests();
    VrinServer::resetForTests();
    VrinSettings::resetForTests();
    Vrin::resetForTests();
    GameServices::reset();
}
