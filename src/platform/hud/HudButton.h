#pragma once
#include "platform/hud/HudImage.h"
#include "platform/hud/HudSprite.h"
#include "platform/hud/HudTextField.h"

namespace plat {

// A picture button: pressed, it shrinks about its centre (scaleWhenDown); released over itself
// (or within MAX_DRAG_DIST of it) it sends "triggered", which bubbles.
class HudButton : public HudSprite {
public:
    static constexpr const char* TRIGGERED = "triggered";
    static constexpr double MAX_DRAG_DIST = 50;

    explicit HudButton(HudTexturePtr upState, const std::string& text = "", HudTexturePtr downState = nullptr);
    static std::shared_ptr<HudButton> create(HudTexturePtr upState, const std::string& text = "",
                                             HudTexturePtr downState = nullptr);

    double scaleWhenDown = 0.9;
    bool enabled = true;
    bool isDown() const { return down_; }
    // The caption (null without text).
    const HudTextFieldPtr& textField() const { return text_; }

    HudObject* hitTest(double lx, double ly) override;

private:
    void init();
    void setDown(bool down);
    void onTouch(Event& e);

    HudTexturePtr up_, downTex_;
    std::shared_ptr<HudSprite> contents_;
    HudImagePtr image_;
    HudTextFieldPtr text_;
    bool down_ = false;
    std::string caption_;
};

using HudButtonPtr = std::shared_ptr<HudButton>;

} // namespace plat
