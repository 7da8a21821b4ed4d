#pragma once
#include <memory>
#include <string>

#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

// A button of the publisher's dialogs: its picture with a caption text field `txtCaption`
// centred on it. It reports clicks as a sprite does.
class VrinButton : public plat::Sprite {
public:
    VrinButton(const std::string& picture, double w, double h, uint32_t fallbackColour);
    static std::shared_ptr<VrinButton> create(const std::string& picture, double w, double h, uint32_t fallbackColour) {
        return std::make_shared<VrinButton>(picture, w, h, fallbackColour);
    }
    void setCaption(const std::string& text);
    const std::shared_ptr<plat::TextField>& txtCaption() const { return caption_; }

private:
    std::shared_ptr<plat::TextField> caption_;
    double w_, h_;
};
