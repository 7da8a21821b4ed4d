#include "cn/Quenzel/ui/AboutBoxC.h"

#include "cn/Quenzel/Vrin.h"
#include "cn/Quenzel/ui/AboutBox.h"
#include "cn/Quenzel/ui/DialogSlide.h"
#include "platform/display/MouseEvent.h"

namespace {
std::shared_ptr<AboutBox>& current() {
    static std::shared_ptr<AboutBox> box;
    return box;
}
} // namespace

const std::shared_ptr<AboutBox>& AboutBoxC::box() { return current(); }

void AboutBoxC::show(const std::string& gametype) {
    if (current()) return;
    auto box = AboutBox::create();
    current() = box;
    Vrin::showScreen(box);
    // A little larger than the fit, whatever the fit gave.
    box->setScaleX(box->scaleX() * 1.2);
    box->setScaleY(box->scaleY() * 1.2);
    DialogSlide::placeAbove(*box);
    if (Vrin::activeGateway() == "CTC") {
        box->ctcnote->setVisible(true);
    } else {
        box->ctcnote->setVisible(false);
        box->btnOk->setY(box->btnOk->y() - 15);
    }
    box->gamename->setText("游戏名称：" + Vrin::AppName());
    box->gameversion->setText("游戏版本：" + Vrin::AppVersion());
    box->gametype->setText("游戏类型：" + gametype);
    auto listening = std::make_shared<bool>(false);
    // The button holds the box only weakly: the box owns it.
    std::weak_ptr<AboutBox> weak = box;
    box->btnOk->addEventListener(plat::MouseEvent::CLICK, [weak, listening](plat::Event&) {
        auto box = weak.lock();
        if (!box || !*listening) return;
        DialogSlide::slideOut(box, [weak] {
            auto b = weak.lock();
            if (!b) return;
            Vrin::removeScreen(b);
            if (current() == b) current().reset();
        });
    });
    DialogSlide::slideIn(box, [listening] { *listening = true; });
}

void AboutBoxC::resetForTests() { current().reset(); }
