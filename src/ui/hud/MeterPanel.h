#pragma once
#include <memory>

#include "platform/hud/HudImage.h"
#include "platform/hud/HudQuad.h"
#include "platform/hud/HudSprite.h"
#include "platform/hud/HudTextField.h"

// The HUD's gauge in the top left corner: the oil in litres with its fill, and the speed in
// km/h. It takes no touches.
class MeterPanel : public plat::HudSprite {
public:
    MeterPanel(int curOilNum, int maxOilNum);
    ~MeterPanel() override;

    // The fill eases to cur / max; the litres text follows at once.
    void updateOil(int curOilNum, int maxOilNum);
    // Physics units per second; shown as whole km/h.
    void updateSpeed(double speed);
    static int speedKmh(double speed);

    const std::shared_ptr<plat::HudQuad>& oilUI() const { return oilUI_; }
    const plat::HudTextFieldPtr& oilTF() const { return oilTF_; }
    const plat::HudTextFieldPtr& speedTF() const { return speedTF_; }
    const plat::HudImagePtr& km() const { return km_; }

private:
    static double ratio(int cur, int max);

    std::shared_ptr<plat::HudQuad> oilUI_;
    plat::HudTextFieldPtr oilTF_, speedTF_;
    plat::HudImagePtr km_;
    double fillTarget_ = 0;
};
