/*
 * Makes each change reported by the drawing invalidate the sprite holding it.
 */
#include "platform/display/Sprite.h"

namespace plat {

Sprite::Sprite() {
    graphics_.onChange = [this] { invalidate(); };
}

} // namespace plat
