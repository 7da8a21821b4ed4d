#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "cn/Quenzel/ui/DialogLayout.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/text/TextAlign.h"

// The pieces the publisher's dialogs are made of: named pictures, picture buttons, text labels
// and flags, placed by the dialog layout.
class DialogParts {
public:
    static plat::BitmapPtr picture(const std::string& picture, double x, double y, const std::string& name);
    // A sprite holding the picture: a click target.
    static plat::SpritePtr button(const std::string& picture, const dialog_layout::Box& box, const std::string& name);
    // A one-line text that takes no pointer input, vertically centred in its box.
    static plat::TextFieldPtr label(const dialog_layout::Box& box, double size, uint32_t colour, plat::TextAlign align,
                                    const std::string& name);
    // A server value as plain text: texts (capped), numbers in decimal; anything else empty.
    static std::string valueText(const nlohmann::json* value, size_t maxChars);
    // The flag picture of a country code (any case) on the allow-list; null for any other.
    static plat::BitmapPtr flag(const nlohmann::json* code);
    // Adds that flag on top of what a flag holder shows, centred on the holder's origin.
    static void setFlag(const plat::SpritePtr& holder, const nlohmann::json* code);
};
