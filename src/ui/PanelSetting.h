#pragma once
#include <memory>
#include <string>

#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "util/gui/BitmapButton.h"
#include "util/gui/StdLabel.h"

// The settings popup: sound and music switches, an about text and the close button.
class PanelSetting : public plat::Sprite {
public:
    PanelSetting();

    // The about text for this platform and distribution channel; tall: the channel's longer
    // text needs the taller popup.
    static std::string aboutText(bool ios, const std::string& gateway, double* top = nullptr, bool* tall = nullptr);

    plat::BitmapPtr bg;
    BitmapButtonPtr btnSound, btnMusic, btnAbout, btnBack;
    StdLabelPtr aboutTxt;

private:
    void onClick(plat::Event& e);
    uint64_t clickListener_ = 0;
};
