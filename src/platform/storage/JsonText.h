#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace plat {

// JSON text from outside the process (server replies, settings files, stores) is read through
// here. Copying, comparing and writing a JSON value recurse once per level of nesting, so a
// document nested deeper than MAX_DEPTH is refused at parse time like any other bad text:
// whatever loads can be copied and saved again.
class JsonText {
public:
    static constexpr int MAX_DEPTH = 64;

    // The parsed value; a discarded value (is_discarded()) with *error set when the text is
    // not JSON or nests deeper than MAX_DEPTH.
    static nlohmann::json parse(const std::string& text, std::string* error = nullptr);
    // Whether arrays and objects in the text nest deeper than maxDepth (text in strings is
    // skipped); stops reading at the first level too deep.
    static bool deeperThan(const std::string& text, int maxDepth);
};

} // namespace plat
