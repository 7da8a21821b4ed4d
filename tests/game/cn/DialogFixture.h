#pragma once
#include "CnFixture.h"

#include "cn/Quenzel/ui/LeaderBoardC.h"
#include "cn/Quenzel/ui/LoginC.h"
#include "cn/Quenzel/ui/VrinAssets.h"
#include "platform/core/InputEvents.h"
#include "platform/core/KeyCodes.h"
#include "platform/display/DisplayRoot.h"
#include "platform/tween/Tweener.h"

// The publisher's dialogs on an 800 x 480 stage: taps land at screen points, keys come as the
// application delivers them, alerts are recorded.
class DialogFixture : public CnFixture {
protected:
    void SetUp() override {
        CnFixture::SetUp();
        GameServices::setTweener(&tweener);
        stage = plat::DisplayRoot::create(800, 480);
        Vrin::attachSdkLayer(stage.get(), 800, 480, &keys);
        Vrin::setAlertHandler([this](const Vrin::Alert& a) { alerts.push_back(a); });
        conn = pumped.scoped([this] { tweener.update(); });
    }
    void TearDown() override {
        tweener.cancelAll();
        CnFixture::TearDown();
        VrinAssets::resetForTests();
    }
    void frame() override {
        CnFixture::frame();
        pumped.emit();
    }

    // A tap at the centre of an object as the screen shows it.
    void tap(const plat::DisplayObjectPtr& target) {
        ASSERT_TRUE(target);
        const plat::Rect r = target->getBounds(nullptr);
        tapAt(r.x + r.width / 2, r.y + r.height / 2);
    }
    void tapAt(double x, double y) {
        stage->pointerDown(x, y);
        stage->pointerUp(x, y);
    }
    void key(int code, bool down) { keys.emit(plat::KeyEvent{code, down}); }
    void press(int code) {
        key(code, true);
        key(code, false);
    }
    // Types a text of letters, digits and spaces, with Shift for capitals.
    void type(const std::string& text) {
        for (char c : text) {
            const bool upper = c >= 'A' && c <= 'Z';
            if (upper) key(plat::key::SHIFT, true);
            if (c == ' ') press(plat::key::SPACE);
            else if (c >= '0' && c <= '9') press(plat::key::ZERO + (c - '0'));
            else press(plat::key::A + (std::toupper(static_cast<unsigned char>(c)) - 'A'));
            if (upper) key(plat::key::SHIFT, false);
        }
    }
    // Lets a slide of half a second finish.
    void slide() { advance(600); }

    template <class T = plat::DisplayObject>
    static std::shared_ptr<T> part(const plat::SpritePtr& parent, const std::string& name) {
        return parent ? std::dynamic_pointer_cast<T>(parent->getChildByName(name)) : nullptr;
    }

    plat::Tweener tweener{clock};
    plat::Signal<> pumped;
    plat::Connection conn;
    plat::Signal<const plat::KeyEvent&> keys;
    std::shared_ptr<plat::DisplayRoot> stage;
    std::vector<Vrin::Alert> alerts;
};
