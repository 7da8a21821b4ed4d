// The facade's dialogs and interruptions: about, more games, leaderboard, the interruption
// moment with the rate prompt, and the country flags.
#include <random>

#include "cn/Quenzel/AppConfig.h"
#include "cn/Quenzel/NativeExtension.h"
#include "cn/Quenzel/User.h"
#include "cn/Quenzel/Vrin.h"
#include "cn/Quenzel/VrinPictures.h"
#include "cn/Quenzel/VrinShared.h"
#include "cn/Quenzel/ui/AboutBoxC.h"
#include "cn/Quenzel/ui/MoreGameC.h"
#include "platform/display/Bitmap.h"
#include "platform/storage/SharedObject.h"
#include "util/misc/StoredTime.h"

using vrin_detail::shared;

namespace {
// Draws from the source given to setRandom when there is one, otherwise from one generator seeded
// on first use, giving values from 0 up to but not including 1.
double randomUnit() {
    if (auto& r = shared().random) return r();
    static std::mt19937_64 engine{std::random_device{}()};
    return std::uniform_real_distribution<double>(0, 1)(engine);
}
constexpr double RATE_AGAIN_MS = 172800000; // 48 hours
} // namespace

// An empty function brings the built-in generator back.
void Vrin::setRandom(std::function<double()> random) { shared().random = std::move(random); }

void Vrin::ShowAbout(const std::string& category) {
    // On iOS the category plays no part: the text goes through NativeAlert, which has its own
    // fallback when the extension is not usable.
    if (!IsIOS()) return AboutBoxC::show(category);
    const bool zh = IsChinese();
    NativeAlert(zh ? "关于" : "About",
                AppName() + " V" + AppVersion() + "\n" + PUBLISHER_SITE + "\n" + (zh ? "墨砾鸮游戏" : "Quenzels Games"));
}

void Vrin::ShowMoreGame() {
    // No gateway becomes an empty text, which matches no carrier and so ends at MoreGameC.
    const auto gw = activeGateway().value_or("");
    if (!AppConfig::isOnline()) {
        if (gw == "CMCCONLINE" || gw == "CMCC") {
            if (extensionUsable()) {
                shared().extContext->call("MoreGame", nlohmann::json::array());
                return;
            }
        } else if (gw == "CTC") {
            openURL(CARRIER_PORTAL);
            return;
        }
    }
    MoreGameC::show();
}

void Vrin::ShowLeaderBoard(int32_t myScore) { User::showLeaderBoard(myScore); }

// At most one interruption per call, tried in order: campaign, interstitial, rate prompt, message.
// The mode is stored first, so passing false only records it.
void Vrin::setCanDisturb(bool v) {
    disturbMode_ = v;
    if (!v) return;
    // A campaign, when there is one, has this moment to itself (its own ratio may still decide
    // to show nothing).
    if (AppConfig::compaignAvailable()) {
        AppConfig::showCompaign();
        return;
    }
    if (shared().extContext && isSupported() && AppConfig::isOnline()) {
        shared().extContext->call("ShowAd", {true, "", "interstitial"});
        return;
    }
    if (!randomRate()) showVrinMessage();
}

// Returns true only when the prompt was put up; on false setCanDisturb shows its message instead.
bool Vrin::randomRate() {
    auto& data = storage().data();
    // The key's presence counts, not its value.
    if (data.contains("rated")) return false;
    const double now = static_cast<double>(clock().epochMs());
    // A notice time far after the device clock reads as no notice (see StoredTime).
    if (auto it = data.find("previousRateNotice"); it != data.end() && it->is_number() &&
                                                   StoredTime::believable(it->get<double>(), now))
        if (!(now - it->get<double>() > RATE_AGAIN_MS)) return false;
    // With the built-in generator about three calls in ten get past this; a draw of exactly 0.7
    // does not.
    if (!(randomUnit() > 0.7)) return false;
    const std::string name = AppName();
    if (IsChinese()) {
        NativeAlert(name, "如果您喜欢'" + name + "'，您介意给个5星评分吗？不会超过1分钟，感谢您的支持！", "给'" + name + "'评分",
                    std::string("回头再说"), [] {
                        instance().rateApp();
                        storage().data()["rated"] = true;
                        onUserAction("rated_app");
                    });
    } else {
        NativeAlert(name,
                    "If you enjoy '" + name +
                        "', would you mind taking a moment to rate for 5 stars? It won't take more thank a minute,. Thanks for your support!",
                    "Rate " + name, std::string("Later"), [] {
                        instance().rateApp();
                        onUserAction("rated_app");
                    });
    }
    // Recorded once the prompt is up, whichever button is pressed, and flushed at once so that the
    // 48 hours also hold after a restart.
    storage().data()["previousRateNotice"] = now;
    storage().flush();
    return true;
}

// Builds the picture name from the code in capitals: "cn" asks VrinPictures for "flag_CN". An
// empty code, or one with a character that is no letter, gives an empty bitmap, which also keeps
// path separators out of the file name.
std::shared_ptr<plat::Bitmap> Vrin::getCountryFlag(const std::string& countrycode) {
    std::string code;
    for (char c : countrycode) {
        // Only letters can name a flag picture.
        if (!std::isalpha(static_cast<unsigned char>(c))) return plat::Bitmap::create();
        code += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (code.empty()) return plat::Bitmap::create();
    return plat::Bitmap::create(VrinPictures::get("flag_" + code), true);
}
