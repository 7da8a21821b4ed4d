#pragma once
#include <nlohmann/json.hpp>
class LeaderBoardC {
public:
    static void show() {}
    static void onBoardData(const nlohmann::json&) {}
    static void resetForTests() {}
};
