#pragma once
#include "platform/display/Sprite.h"

// The backdrop of the in-game popups: the panel picture stretched to the popup's size at
// alpha 0.8, and an invisible fill that gives the popup its size without the picture.
class PopupBackground {
public:
    static void add(plat::Sprite& popup, double width, double height);
};
