#include "ui/hud/MeterPanel.h"

#include <cmath>
#include <string>

#include "TorvexBrovik.h"
#include "ui/OilMeter.h"
#include "ui/hud/TextureManager.h"
#include "util/gui/ScreenTime.h"

namespace {
// Places of the gauge's parts on its background, in its own unscaled units.
constexpr double OIL_X = 14, OIL_Y = 17, OIL_SCALE = 0.58;
constexpr double SPEED_RIGHT = 300, SPEED_Y = 14;
const char* const SPEED_FONT = "Eras Bold ITC";
} // namespace

double MeterPanel::ratio(int cur, int max) {
    if (max <= 0) return 0;
    const double r = static_cast<double>(cur) / max;
    return r < 0 ? 0 : (r > 1 ? 1 : r);
}

MeterPanel::MeterPanel(int curOilNum, int maxOilNum) {
    touchable = false;
    addChild(plat::HudImage::create(TextureManager::getTexture("meter_Bg")));

    auto oilBg = plat::HudImage::create(TextureManager::getTexture("oil_bg"));
    oilBg->setScale(OIL_SCALE);
    oilBg->x = OIL_X;
    oilBg->y = OIL_Y;
    addChild(oilBg);
    const double ow = oilBg->width(), oh = oilBg->height();

    // The oil in the tank, a little narrower and lower than its picture; it grows upwards,
    // bright against the dark glass.
    const double fillW = ow - 8, fillH = oh - 16;
    oilUI_ = plat::HudQuad::create(fillW, fillH, OilMeter::OIL_COLOR);
    oilUI_->pivotY = fillH;
    oilUI_->x = OIL_X + 4;
    oilUI_->y = OIL_Y + oh - 3;
    fillTarget_ = ratio(curOilNum, maxOilNum);
    oilUI_->scaleY = fillTarget_;
    addChild(oilUI_);

    auto light = plat::HudImage::create(TextureManager::getTexture("oil_light"));
    light->setScale(OIL_SCALE);
    light->x = OIL_X + 4;
    light->y = OIL_Y + 12;
    addChild(light);

    oilTF_ = plat::HudTextField::create(ow, 30, std::to_string(curOilNum) + "L", "_sans", 23, 0xFFFFFF, true);
    oilTF_->x = OIL_X;
    oilTF_->y = OIL_Y + oh - 38;
    addChild(oilTF_);

    speedTF_ = plat::HudTextField::create(120, 75, "0", SPEED_FONT, 68, 0xFFFFFF);
    speedTF_->setHAlign(plat::TextAlign::Right);
    // Three digits shrink into the box instead of breaking onto a second line.
    speedTF_->setAutoScale(true);
    speedTF_->x = SPEED_RIGHT - 120;
    speedTF_->y = SPEED_Y;
    addChild(speedTF_);

    km_ = plat::HudImage::create(TextureManager::getTexture("km_h"));
    km_->x = SPEED_RIGHT - km_->width();
    km_->y = speedTF_->y + 75;
    addChild(km_);

    setScale(TorvexBrovik::scaleRatio());
}

MeterPanel::~MeterPanel() { ScreenTime::tweener().cancelTarget(oilUI_); }

void MeterPanel::updateOil(int curOilNum, int maxOilNum) {
    oilTF_->setText(std::to_string(curOilNum) + "L");
    const double target = ratio(curOilNum, maxOilNum);
    // Called every driving frame with whole litres: a new tween only when the litre changes,
    // so an unchanged tank costs nothing.
    if (target == fillTarget_) return;
    fillTarget_ = target;
    ScreenTime::tweener().to(oilUI_, 0.4, {{"scaleY", target}});
}

int MeterPanel::speedKmh(double speed) {
    if (!std::isfinite(speed)) return 0;
    return static_cast<int>(200 * speed / 45);
}

void MeterPanel::updateSpeed(double speed) { speedTF_->setText(std::to_string(speedKmh(speed))); }
