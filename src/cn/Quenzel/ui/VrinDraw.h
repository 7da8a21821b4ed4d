#pragma once
#include <memory>
#include <string>

#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/text/TextAlign.h"

// Building blocks of the publisher's drawn assets.
class VrinDraw {
public:
    // Puts the publisher picture `name` into the sprite at (0, 0), stretched to w x h; a plain
    // rounded panel of that colour where the picture is missing.
    static void picture(plat::Sprite& into, const std::string& name, double w, double h, uint32_t fallbackColour,
                        double radius = 24);
    // A text field of that width whose height follows its text.
    static std::shared_ptr<plat::TextField> text(double width, double size, uint32_t colour, bool bold,
                                                 plat::TextAlign align, bool wrap = false);
};
