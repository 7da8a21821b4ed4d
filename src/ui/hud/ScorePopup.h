#pragma once
#include <memory>
#include <string>

#include "platform/hud/HudSprite.h"
#include "platform/hud/HudTextField.h"

// A short bonus message on its card: it grows in, stays half a second, fades out rising and
// then takes itself off its parent. The caller places it and adds it.
class ScorePopup : public plat::HudSprite {
public:
    static constexpr double IN_SECONDS = 0.3, STAY_SECONDS = 0.5, OUT_SECONDS = 0.3, RISE = 80;

    // Makes the popup and starts its animation.
    static std::shared_ptr<ScorePopup> create(const std::string& text, int lines = 1);
    ScorePopup(const std::string& text, int lines);

    const plat::HudTextFieldPtr& textField() const { return text_; }

private:
    void start();
    plat::HudTextFieldPtr text_;
};
