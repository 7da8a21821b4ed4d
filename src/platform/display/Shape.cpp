/*
 * Makes each change reported by the drawing invalidate the shape holding it.
 */
#include "platform/display/Shape.h"

namespace plat {

Shape::Shape() {
    graphics_.onChange = [this] { invalidate(); };
}

} // namespace plat
