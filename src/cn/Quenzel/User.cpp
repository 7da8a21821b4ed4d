/*
 * Keeps the signed-in user, the last leaderboard reply and a waiting score in one process-wide
 * state. Showing the board without a user leads to registration, which comes back to the board
 * with the kept score. Server replies arrive later through listeners that write into the same
 * state.
 */
#include "cn/Quenzel/User.h"

#include <cmath>

#include "cn/Quenzel/Vrin.h"
#include "cn/Quenzel/VrinServer.h"
#include "cn/Quenzel/ui/LeaderBoardC.h"
#include "cn/Quenzel/ui/LoginC.h"
#include "util/misc/StoredTime.h"

namespace {
struct State {
    nlohmann::json user;  // null: not signed in
    nlohmann::json board; // null: none fetched
    int32_t score = 0;
};

State& state() {
    static State s;
    return s;
}

double deviceNow() { return static_cast<double>(Vrin::runtimeClock().epochMs()); }
} // namespace

void User::login() {
    auto request = VrinServer::loginUser({{"appid", Vrin::AppID()}, {"device", Vrin::MacAddress()}, {"type", "login"}});
    std::weak_ptr<VrinRequest> weak = request;
    // The request holds this listener, so a strong pointer captured here would make the request
    // keep itself alive.
    request->addTaskDoneListener([weak] {
        auto r = weak.lock();
        if (!r) return;
        nlohmann::json j = VrinServer::parseReply(r->data(), "User.login()");
        // Only text that fails to parse is dropped; a reply of JSON null passes and leaves nobody
        // signed in.
        if (!j.is_discarded()) setUser(j);
    });
}

void User::setUser(const nlohmann::json& user) { state().user = user; }
const nlohmann::json& User::user() { return state().user; }
const nlohmann::json& User::board() { return state().board; }

void User::showLeaderBoard(int32_t myScore) {
    State& s = state();
    if (!signedIn()) {
        // Registration ends long after this call returns, so the score waits here for the
        // onRegisted handler.
        s.score = myScore;
        if (Vrin::IsChinese())
            Vrin::NativeAlert("连接设备", "上传积分需要您设置一个用户名与您的设备对应，注册即奖励1000砾鸮蛋!", "现在注册", "稍后再说",
                              [] { registerUser(); });
        else
            Vrin::NativeAlert("Link your device", "You need registe to Vrins' world to submit score. Registe now rewards 1000 eggs!",
                              "Registe Now", "Later", [] { registerUser(); });
        return;
    }
    LeaderBoardC::show();
    if (s.board.is_object()) {
        const auto latest = s.board.find("latest");
        // A fetch time far after the device clock (the clock was set back) is not believed.
        const double fetched = latest != s.board.end() && latest->is_number() ? latest->get<double>() : NAN;
        // Without a numeric "latest" the age is NaN, the comparison is false and the board is
        // fetched again.
        if (StoredTime::believable(fetched, deviceNow()) && deviceNow() - fetched < BOARD_REUSE_MS) {
            LeaderBoardC::onBoardData(s.board);
            return;
        }
    }
    Vrin::NativeLoading(true, "Loading LeaderBoard...");
    nlohmann::json obj = {{"appid", Vrin::AppID()}, {"score", myScore}};
    if (s.user.is_object() && s.user.contains("id")) obj["user"] = s.user["id"];
    auto request = VrinServer::getLeaderBoard(obj);
    std::weak_ptr<VrinRequest> weak = request;
    request->addTaskDoneListener([weak] {
        State& st = state();
        if (auto r = weak.lock()) {
            nlohmann::json j = VrinServer::parseReply(r->data(), "User.showLeaderBoard()");
            if (j.is_object()) {
                // Stamped with the device clock because the reuse test above measures the age on
                // that clock.
                j["latest"] = deviceNow();
                st.board = std::move(j);
            }
        }
        Vrin::NativeLoading(false);
        // After a failed reply this shows the previous board, however old; if none was ever
        // fetched, no data is passed on.
        if (!st.board.is_null()) LeaderBoardC::onBoardData(st.board);
    });
}

void User::registerUser() {
    LoginC::show();
    LoginC::onRegisted = [] { showLeaderBoard(state().score); };
}

void User::resetForTests() {
    state() = State();
    LeaderBoardC::resetForTests();
    LoginC::resetForTests();
}
