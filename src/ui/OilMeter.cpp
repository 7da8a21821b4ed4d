/*
 * Draws the oil tank and takes part in the timed refill. The constructor builds the picture, then
 * registers an observer whose callbacks read and write the stored oil, show the countdown text,
 * and save and redraw. The registration hands out a raw pointer, so it has to end before the gauge
 * is destroyed: by removal from the stage, by leaveRecovery() or, failing both, in the destructor,
 * with registered_ keeping track.
 */
#include "ui/OilMeter.h"

#include <cmath>

#include "Persistent.h"
#include "TorvexBrovik.h"
#include "cn/Quenzel/RecoverObserver.h"
#include "cn/Quenzel/Vrin.h"
#include "platform/display/Event.h"
#include "util/communication/AssetsZipDispenser.h"
#include "util/gui/ScreenTime.h"
#include "util/misc/NumberConversion.h"

namespace {
std::string litresText(double litres) { return std::to_string(NumberConversion::toInt64(litres)) + "L"; }
} // namespace

double OilMeter::fillRatio(double oilNow, double oilMax) {
    // Written as a negated comparison so that a NaN maximum is rejected along with zero and
    // negative ones.
    if (!(oilMax > 0) || !std::isfinite(oilNow)) return 0;
    // A tank above its maximum (or below 0) still draws inside the gauge's frame.
    const double r = oilNow / oilMax;
    // 60 of 100 gives 0.6, 120 of 100 gives 1, and -5 gives 0.
    return r < 0 ? 0 : (r > 1 ? 1 : r);
}

OilMeter::OilMeter(double oilNow, double oilMax) {
    setMouseEnabled(false);
    setMouseChildren(false);

    bg_ = AssetsZipDispenser::getBitmap("oil_bg");
    addChild(bg_);
    const double bw = bg_->width(), bh = bg_->height();

    oilUI_ = plat::Shape::create();
    oilUI_->graphics().beginFill(OIL_COLOR);
    oilUI_->graphics().drawRect(0, 0, bw - 10, bh - 23);
    oilUI_->graphics().endFill();
    // Turned over, its origin is the lower right corner: a smaller vertical scale leaves the
    // bright oil column standing at the bottom, the dark glass above it empty.
    oilUI_->setRotation(180);
    // Rotated by 180 degrees, the rectangle reaches left and up from this point: x runs from 5 to
    // bw - 5 and, when full, y from 20 to bh - 3.
    oilUI_->setX(bw - 5);
    oilUI_->setY(bh - 3);
    oilUI_->setScaleY(fillRatio(oilNow, oilMax));
    addChild(oilUI_);

    auto light = AssetsZipDispenser::getBitmap("oil_light");
    light->setX(8);
    light->setY(22);
    addChild(light);

    oilTF_ = StdLabel::create(litresText(oilNow), "", 35, 0xFFFFFF, false, true, true);
    placeLitres(oilNow);
    addChild(oilTF_);

    waitTimeTF_ = StdLabel::create("", "", 72, 0xFFFFFF, false, true, true);
    addChild(waitTimeTF_);

    increasedTF_ = StdLabel::create("1L", "", 50, 0xFFFFFF, false, true, true);
    increasedTF_->setVisible(false);
    arrowUpBMP_ = AssetsZipDispenser::getBitmap("arrow_u");
    arrowUpBMP_->setVisible(false);
    arrowUpBMP_->setScale(0.7);
    // Below the countdown, left of the tank: "1L", then the arrow.
    arrowUpBMP_->setX(-arrowUpBMP_->width() - 10);
    arrowUpBMP_->setY(100);
    // Placed from the arrow's x, so the arrow has to be scaled and positioned first.
    increasedTF_->setX(arrowUpBMP_->x() - increasedTF_->width() - 5);
    increasedTF_->setY(100);
    addChild(increasedTF_);
    addChild(arrowUpBMP_);

    setScale(TorvexBrovik::scaleRatio() * 0.5);

    // Without an open save the observer reads a full tank and its writes are dropped.
    observer_ = std::make_unique<RecoverObserver>(
        [] { return Persistent::isOpen() ? Persistent::getGas() : Persistent::MAX_GAS; },
        [](double v) {
            if (Persistent::isOpen()) Persistent::setGas(v);
        },
        "Gas", 100, 1, [this](const std::string& txt) { updateWaitTime(txt); },
        [this] {
            if (!Persistent::isOpen()) return;
            Persistent::saveGas();
            update(Persistent::getGas(), Persistent::MAX_GAS);
        });
    Vrin::addRecoverObserver(observer_.get());
    registered_ = true;
    removedListener_ = addEventListener(plat::Event::REMOVED_FROM_STAGE, [this](plat::Event& e) {
        // Ignores removal events that come from another object. Since the listener then removes
        // itself and only the constructor registers, a gauge put back on stage does not resume the
        // refill count.
        if (e.target() != this) return;
        removeEventListener(removedListener_);
        Vrin::removeRecoverObserver(observer_.get());
        registered_ = false;
    });
}

OilMeter::~OilMeter() {
    ScreenTime::tweener().cancelTarget(oilUI_);
    if (registered_) Vrin::removeRecoverObserver(observer_.get());
}

void OilMeter::leaveRecovery() {
    if (!registered_) return;
    Vrin::removeRecoverObserver(observer_.get());
    registered_ = false;
}

void OilMeter::placeLitres(double oilNow) {
    oilTF_->setText(litresText(oilNow));
    // Centred again on each change because the text width varies; 30.5 becomes 30, a whole
    // coordinate.
    oilTF_->setX(std::trunc((bg_->width() - oilTF_->width()) / 2));
    oilTF_->setY(bg_->height() - 70);
}

void OilMeter::update(double oilNow, double oilMax) {
    plat::TweenOptions options;
    options.delay = 0.1;
    // Only the fill is animated; the litres text changes at once.
    ScreenTime::tweener().to(oilUI_, 0.5, {{"scaleY", fillRatio(oilNow, oilMax)}}, options);
    placeLitres(oilNow);
    showMax();
}

void OilMeter::showMax() {
    // Judged by the stored oil, not by the amounts passed to update().
    const bool full = !Persistent::isOpen() || Persistent::getGas() == Persistent::MAX_GAS;
    if (full) waitTimeTF_->setText("");
    increasedTF_->setVisible(!full);
    arrowUpBMP_->setVisible(!full);
}

void OilMeter::updateWaitTime(const std::string& txt) {
    waitTimeTF_->setText(txt);
    // Keeps the right edge 15 units left of the tank, so longer text grows leftwards: a text 80
    // wide starts at -95.
    waitTimeTF_->setX(-waitTimeTF_->textWidth() - 15);
    waitTimeTF_->setY(10);
}
