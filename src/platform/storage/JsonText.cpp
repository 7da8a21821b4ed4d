/*
 * Parses JSON text after a flat scan has bounded its nesting; failures come back as a discarded
 * value, not an exception.
 */
#include "platform/storage/JsonText.h"

namespace plat {

// Exactly maxDepth levels pass: with 2, [[1]] is accepted and a third open bracket returns true at
// once. Brackets inside strings do not count.
bool JsonText::deeperThan(const std::string& text, int maxDepth) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // An escaped quote does not end the string.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

nlohmann::json JsonText::parse(const std::string& text, std::string* error) {
    if (deeperThan(text, MAX_DEPTH)) {
        if (error) *error = "nests deeper than " + std::to_string(MAX_DEPTH) + " levels";
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() && error) *error = "not JSON";
    return j;
}

} // namespace plat
