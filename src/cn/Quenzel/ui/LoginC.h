#pragma once
#include <functional>
#include <memory>

#include "cn/Quenzel/ui/InputText.h"
#include "platform/display/Sprite.h"

// The registration dialog: a user name and a password typed on the keyboard, sent with the
// device identifier. Tab moves between the fields, Enter is the OK button. A refused
// registration shows the server's message; a successful one signs the user in, slides the
// panel out and calls onRegisted once.
class LoginC {
public:
    static constexpr size_t MAX_MESSAGE = 200;
    static inline std::function<void()> onRegisted;

    // Opens the dialog; nothing while one is open.
    static void show();
    static const plat::SpritePtr& frame();
    static InputTextPtr inputID();
    static InputTextPtr inputPassword();
    static void resetForTests();
};
