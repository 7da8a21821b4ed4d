#pragma once
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/display/Sprite.h"

// The leaderboard dialog: ten players with name, score and flag, and the player's own rank,
// score and flag. At most one exists; it closes with its close button once it has slid in.
class LeaderBoardC {
public:
    static constexpr size_t MAX_NAME = 24;

    // Opens the dialog with empty texts; nothing while one exists.
    static void show();
    // Fills the open dialog from a leaderboard reply; nothing for null or without a dialog.
    static void onBoardData(const nlohmann::json& data);

    // The outer frame and the template inside it; null while closed.
    static const plat::SpritePtr& frame();
    static const plat::SpritePtr& content();
    static void resetForTests();
};
