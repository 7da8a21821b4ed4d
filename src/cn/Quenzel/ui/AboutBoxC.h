#pragma once
#include <memory>
#include <string>

class AboutBox;

// The drawn about box: the game's name, version and type; one at a time.
class AboutBoxC {
public:
    static void show(const std::string& gametype);
    static const std::shared_ptr<AboutBox>& box();
    static void resetForTests();
};
