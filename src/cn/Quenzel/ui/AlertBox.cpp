#include "cn/Quenzel/ui/AlertBox.h"

#include "cn/Quenzel/ui/VrinDraw.h"

AlertBox::AlertBox() {
    VrinDraw::picture(*this, "alert_box", W, H, 0x24466C);
    txtTitle = VrinDraw::text(W - 80, 30, 0xFFE27A, true, plat::TextAlign::Center);
    txtTitle->setX(40);
    txtTitle->setY(26);
    txtMessage = VrinDraw::text(W - 100, 23, 0xFFFFFF, false, plat::TextAlign::Center, true);
    txtMessage->setX(50);
    txtMessage->setY(94);
    btnOk = VrinButton::create("alert_button_ok", 230, 76, 0x3FA34D);
    btnOk->name = "btnOk";
    btnOk->setX(58);
    btnOk->setY(H - 108);
    btnCancel = VrinButton::create("alert_button_cancel", 230, 76, 0x7A8593);
    btnCancel->name = "btnCancel";
    btnCancel->setX(W - 58 - 230);
    btnCancel->setY(H - 108);
    for (auto& tf : {txtTitle, txtMessage}) {
        tf->setMouseEnabled(false);
        addChild(tf);
    }
    addChild(btnOk);
    addChild(btnCancel);
}
