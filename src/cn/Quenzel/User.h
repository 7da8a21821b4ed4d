#pragma once
#include <cstdint>

#include <nlohmann/json.hpp>

// The user that the publisher's server knows for this device, and the leaderboard flow.
// Class-wide; nothing is saved: every start signs in again.
class User {
public:
    static constexpr double BOARD_REUSE_MS = 3600000;

    // Sends the device sign-in and returns at once; a reply that parses as JSON becomes the
    // user (null: not signed in), anything else leaves the user as it was.
    static void login();
    static void setUser(const nlohmann::json& user);
    // The signed-in user's record; null when nobody is signed in.
    static const nlohmann::json& user();
    static bool signedIn() { return !user().is_null(); }

    // Shows the leaderboard for that score: without a user, first the offer to register.
    // A board fetched less than an hour ago is shown again without a request.
    static void showLeaderBoard(int32_t myScore);
    // Opens the registration dialog; a successful registration then opens the leaderboard
    // for the kept score.
    static void registerUser();
    // The last leaderboard reply that was a JSON object, with "latest" (device clock, ms);
    // null before.
    static const nlohmann::json& board();

    static void resetForTests();
};
