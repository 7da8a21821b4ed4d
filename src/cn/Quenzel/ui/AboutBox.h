#pragma once
#include <memory>

#include "cn/Quenzel/ui/VrinButton.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

// The about box's artwork: the game's name, version and type, the carrier note and OK.
class AboutBox : public plat::Sprite {
public:
    static constexpr double W = 500, H = 340;
    AboutBox();
    static std::shared_ptr<AboutBox> create() { return std::make_shared<AboutBox>(); }

    std::shared_ptr<plat::TextField> gamename, gameversion, gametype, ctcnote;
    std::shared_ptr<VrinButton> btnOk;
};
