#pragma once
#include <string>

// A text with a number (the HUD queues its short messages as such pairs).
class StringNumberData {
public:
    StringNumberData(double number, std::string text) : numValue(number), stringValue(std::move(text)) {}
    double numValue;
    std::string stringValue;
    // text=number
    std::string toString() const;
};
