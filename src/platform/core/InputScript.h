#pragma once
#include <optional>
#include <string>
#include <vector>

namespace plat {

// A scripted input: one event a line, "FRAME ACTION ARGS", '#' comments and blank lines allowed.
//   30 key down Up      60 key up Up      45 tap 400 240
//   50 touch down 100 400   51 touch move 120 400   52 touch up 120 400
//   90 screenshot out/menu.png   100 resize 1280 720   200 quit
struct InputAction {
    enum class Kind { KeyDown, KeyUp, Tap, TouchDown, TouchMove, TouchUp, Screenshot, Resize, Quit };
    long frame = 0;
    Kind kind = Kind::Quit;
    int keyCode = 0;
    float x = 0, y = 0;
    std::string path;
    int line = 0;
};

class InputScript {
public:
    // Parses a whole script. On a malformed line returns nullopt and sets *error to
    // "<source>:<line>: <what is wrong>".
    static std::optional<InputScript> parse(const std::string& text, const std::string& source, std::string* error);
    static std::optional<InputScript> load(const std::string& path, std::string* error);

    // Actions in frame order (stable for one frame: file order).
    const std::vector<InputAction>& actions() const { return actions_; }
    // Actions due at exactly this frame; call with increasing frames.
    std::vector<InputAction> take(long frame);
    bool finished() const { return next_ >= actions_.size(); }

private:
    std::vector<InputAction> actions_;
    size_t next_ = 0;
};

} // namespace plat
