#include "cn/Quenzel/ui/InputText.h"

#include "platform/core/InputEvents.h"
#include "platform/core/KeyCodes.h"

namespace {
// The character a key types, or 0.
char typed(int code, bool shift) {
    namespace k = plat::key;
    if (code >= k::A && code <= k::Z) return static_cast<char>((shift ? 'A' : 'a') + (code - k::A));
    if (code >= k::ZERO && code <= k::ZERO + 9) return static_cast<char>('0' + (code - k::ZERO));
    if (code >= k::NUMPAD_0 && code <= k::NUMPAD_0 + 9) return static_cast<char>('0' + (code - k::NUMPAD_0));
    if (code == k::SPACE) return ' ';
    if (code == k::UNDERSCORE) return shift ? '_' : '-';
    if (code == k::NUMPAD_SUBTRACT) return '-';
    if (code == 190 || code == k::NUMPAD_DECIMAL) return '.'; // the full stop key
    return 0;
}

size_t countChars(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}
} // namespace

InputText::InputText(double width, double height, bool password) : password_(password) {
    // The whole box takes the pointer, not only the text.
    graphics().beginFill(0xFFFFFF, 0);
    graphics().drawRect(0, 0, width, height);
    graphics().endFill();
    field_ = plat::TextField::create();
    field_->type = "input";
    plat::TextFormat f;
    f.size = 26;
    f.color = 0x1A2A3C;
    field_->setDefaultTextFormat(f);
    field_->setSelectable(false);
    field_->setMouseEnabled(false);
    field_->setX(6);
    field_->setY((height - 34) / 2);
    field_->setWidth(width - 12);
    field_->setHeight(34);
    addChild(field_);
    refresh();
}

void InputText::setText(const std::string& text) {
    text_ = text;
    refresh();
}

void InputText::setFocused(bool on) {
    focused_ = on;
    if (!on) shift_ = false;
    refresh();
}

bool InputText::key(const plat::KeyEvent& e) {
    if (e.code == plat::key::SHIFT) {
        shift_ = e.down;
        return false;
    }
    if (!e.down || !focused_) return false;
    if (e.code == plat::key::BACKSPACE) {
        if (text_.empty()) return false;
        size_t at = text_.size() - 1;
        while (at > 0 && (static_cast<unsigned char>(text_[at]) & 0xC0) == 0x80) --at; // a whole character
        text_.erase(at);
        refresh();
        return true;
    }
    const char c = typed(e.code, shift_);
    if (!c || countChars(text_) >= MAX_CHARS) return false;
    text_ += c;
    refresh();
    return true;
}

void InputText::refresh() {
    std::string shown;
    if (password_)
        for (size_t i = 0, n = countChars(text_); i < n; ++i) shown += "\xE2\x97\x8F"; // ●
    else
        shown = text_;
    if (focused_) shown += "|";
    field_->setText(shown);
}
