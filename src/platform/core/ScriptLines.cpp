/*
 * Hands out the lines in one forward pass, reusing a single Line object for each result.
 */
#include "platform/core/ScriptLines.h"

#include <sstream>

#include "platform/core/SafeText.h"

namespace plat {

ScriptLines::ScriptLines(std::string_view text) : lines_(SafeText::lines(text)) {}

const ScriptLines::Line* ScriptLines::next() {
    while (next_ < lines_.size()) {
        line_.text = lines_[next_++];
        // next_ has already moved on, so the first line gets 1, and skipped lines count too.
        line_.number = static_cast<int>(next_);
        std::istringstream words(std::string(line_.text.substr(0, line_.text.find('#'))));
        line_.words.clear();
        for (std::string w; words >> w;) line_.words.push_back(std::move(w));
        if (!line_.words.empty()) return &line_;
    }
    return nullptr;
}

} // namespace plat
