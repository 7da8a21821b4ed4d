#include "cn/Quenzel/ui/AboutBox.h"

#include "cn/Quenzel/ui/VrinDraw.h"

AboutBox::AboutBox() {
    VrinDraw::picture(*this, "about_box", W, H, 0x24466C);
    double y = 70;
    for (auto* tf : {&gamename, &gameversion, &gametype}) {
        *tf = VrinDraw::text(W - 90, 22, 0xFFFFFF, false, plat::TextAlign::Left);
        (*tf)->setX(50);
        (*tf)->setY(y);
        (*tf)->setMouseEnabled(false);
        addChild(*tf);
        y += 42;
    }
    ctcnote = VrinDraw::text(W - 90, 16, 0xBFD4EA, false, plat::TextAlign::Center, true);
    ctcnote->setText("本游戏由CTC运营商游戏平台发行");
    ctcnote->setX(45);
    ctcnote->setY(206);
    ctcnote->setMouseEnabled(false);
    addChild(ctcnote);
    btnOk = VrinButton::create("alert_button_ok", 190, 66, 0x3FA34D);
    btnOk->name = "btnOk";
    btnOk->setCaption("OK");
    btnOk->setX((W - 190) / 2);
    btnOk->setY(H - 88);
    addChild(btnOk);
}
