#pragma once

namespace plat {

// Horizontal placement of each line inside the width it is laid out in.
enum class TextAlign { Left, Center, Right };

// Vertical placement of the whole text block inside its box.
enum class VerticalAlign { Top, Center, Bottom };

} // namespace plat
