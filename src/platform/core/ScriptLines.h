#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// The lines of a small text script, a command a line: '#' starts a comment, the words are
// separated by white space, and lines without words are skipped. The text must outlive this.
class ScriptLines {
public:
    struct Line {
        int number = 0;         // from 1, counting every line of the text
        std::string_view text;  // the whole line as it stands (for messages)
        std::vector<std::string> words;
    };

    explicit ScriptLines(std::string_view text);

    // The next line that holds words, or null after the last; valid until the next call.
    const Line* next();

private:
    std::vector<std::string_view> lines_;
    size_t next_ = 0;
    Line line_;
};

} // namespace plat
