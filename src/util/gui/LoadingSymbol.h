#pragma once
#include <memory>
#include <string>

#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "util/gui/StdLabel.h"
#include "util/misc/IUpdateable3.h"

// The full-screen loading overlay: opaque with the logo, or clear; a progress text and a bar of
// two pictures that take turns every 4th frame.
class LoadingSymbol : public plat::Sprite, public IUpdateable3 {
public:
    // progress is not read; transparent: the clear overlay without logo. The screen's size and
    // scale come from the caller: this widget sits below the document that knows them.
    LoadingSymbol(bool progress, bool transparent, double screenWidth, double screenHeight, double scaleRatio);
    ~LoadingSymbol() override;

    void update(double dt, int tick) override;
    // Shows text, then int(ratio * 100), then "%".
    void updateProgress(const std::string& text, double ratio);
    // Leaves the frame updater.
    void kill();

    const StdLabelPtr& label() const { return tf_; }
    int curLoadingNum() const { return curLoadingNum_; }

private:
    plat::BitmapPtr logo_;
    StdLabelPtr tf_;
    std::shared_ptr<plat::Sprite> loadingBar_;
    plat::BitmapPtr bars_[2];
    int curLoadingNum_ = 0;
    int delay_ = 0;
};
