#pragma once
#include <memory>

#include "cn/Quenzel/ui/VrinButton.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

// The drawn alert's artwork: a panel with a title, a message and two buttons.
class AlertBox : public plat::Sprite {
public:
    static constexpr double W = 600, H = 340;
    AlertBox();
    static std::shared_ptr<AlertBox> create() { return std::make_shared<AlertBox>(); }

    std::shared_ptr<plat::TextField> txtTitle, txtMessage;
    std::shared_ptr<VrinButton> btnOk, btnCancel;
};
