/*
 * Builds a dark or clear cover with a text and a two-picture bar, then registers with the frame
 * updater, whose calls to update() swap the pictures. The parts are stacked downwards, so the
 * label has to be scaled and placed before the bar can be. The updater is given a plain pointer,
 * so kill() must run before the object goes away; the destructor sees to that.
 */
#include "util/gui/LoadingSymbol.h"

#include <cmath>

#include "util/communication/AssetsZipDispenser.h"
#include "util/misc/Updater.h"
#include "util/misc/NumberConversion.h"

LoadingSymbol::LoadingSymbol(bool, bool transparent, double w, double h, double ratio) {
    graphics().beginFill(0x000000, transparent ? 0 : 1);
    graphics().drawRect(0, 0, w, h);
    graphics().endFill();

    double labelTop = h / 2;
    if (!transparent) {
        logo_ = AssetsZipDispenser::getBitmap("logo_rend");
        logo_->setScale(ratio);
        logo_->setX((w - logo_->width()) / 2);
        logo_->setY(h / 2 - logo_->height());
        addChild(logo_);
        // The logo's bottom edge lies at h / 2, so with h = 600 the text starts at 350, or at 300
        // without a logo.
        labelTop = logo_->y() + logo_->height() + 50;
    }
    tf_ = StdLabel::create("", "", 20);
    tf_->setScale(ratio);
    // The left edge stays put and the text grows to the right.
    tf_->setX(std::floor((w - tf_->width()) / 2) - 70);
    tf_->setY(labelTop);
    addChild(tf_);

    loadingBar_ = plat::Sprite::create();
    bars_[0] = AssetsZipDispenser::getBitmap("loading1");
    bars_[1] = AssetsZipDispenser::getBitmap("loading2");
    bars_[1]->setVisible(false);
    loadingBar_->addChild(bars_[0]);
    loadingBar_->addChild(bars_[1]);
    loadingBar_->setScale(ratio);
    loadingBar_->setX((w - loadingBar_->width()) / 2);
    loadingBar_->setY(tf_->y() + tf_->height() + 50);
    addChild(loadingBar_);

    Updater::getInstance().addListener(this);
}

LoadingSymbol::~LoadingSymbol() { kill(); }

void LoadingSymbol::update(double, int) {
    if (++delay_ <= 3) return;
    delay_ = 0;
    bars_[curLoadingNum_]->setVisible(false);
    curLoadingNum_ = 1 - curLoadingNum_;
    bars_[curLoadingNum_]->setVisible(true);
}

void LoadingSymbol::updateProgress(const std::string& text, double ratio) {
    // No space is put in between: "Load " with 0.5 gives "Load 50%".
    tf_->setText(text + std::to_string(NumberConversion::toInt64(ratio * 100)) + "%");
}

void LoadingSymbol::kill() { Updater::getInstance().removeListener(this); }
