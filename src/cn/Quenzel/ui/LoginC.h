#pragma once
#include <functional>
class LoginC {
public:
    static inline std::function<void()> onRegisted;
    static void show() {}
    static void resetForTests() {}
};
