#pragma once
#include <memory>
#include <string>

#include "platform/display/Sprite.h"
#include "util/gui/BitmapButton.h"
#include "util/gui/StdLabel.h"

// Shown when a course cannot be built: says why, and its button takes the player back to the
// course select.
class CourseBrokenPopup : public plat::Sprite {
public:
    explicit CourseBrokenPopup(const std::string& reason);
    ~CourseBrokenPopup() override;

    const StdLabelPtr& label() const { return _label; }
    const BitmapButtonPtr& backButton() const { return _back; }

private:
    StdLabelPtr _label;
    BitmapButtonPtr _back;
};
