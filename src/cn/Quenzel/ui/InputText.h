#pragma once
#include <memory>
#include <string>

#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace plat {
struct KeyEvent;
}

// A one-line input field typed on the keyboard: letters (upper case with Shift), digits,
// space, "-", "_" and "."; Backspace deletes. A password field shows dots instead of its
// text. Clicking it is how the dialog gives it the focus; a caret marks the focused field.
class InputText : public plat::Sprite {
public:
    static constexpr size_t MAX_CHARS = 32;

    InputText(double width, double height, bool password);
    static std::shared_ptr<InputText> create(double width, double height, bool password) {
        return std::make_shared<InputText>(width, height, password);
    }

    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    bool focused() const { return focused_; }
    void setFocused(bool on);
    // A key press or release for this field; true when it changed the text.
    bool key(const plat::KeyEvent& e);
    // What the field shows (dots for a password, the caret when focused).
    const std::string& shown() const { return field_->text(); }

private:
    void refresh();

    plat::TextFieldPtr field_;
    std::string text_;
    bool password_;
    bool focused_ = false;
    bool shift_ = false;
};

using InputTextPtr = std::shared_ptr<InputText>;
