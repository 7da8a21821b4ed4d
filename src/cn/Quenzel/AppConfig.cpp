#include "cn/Quenzel/AppConfig.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>

#include "cn/Quenzel/AdMovieCache.h"
#include "cn/Quenzel/Vrin.h"
#include "cn/Quenzel/VrinServer.h"
#include "cn/Quenzel/VrinSettings.h"
#include "cn/Quenzel/ui/DialogSlide.h"
#include "platform/core/Application.h"
#include "platform/display/Bitmap.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Sprite.h"
#include "platform/net/UrlAddress.h"
#include "util/communication/GameServices.h"
#include "util/misc/Debug.h"

namespace {
struct State {
    nlohmann::json cfg = nlohmann::json::object();
    plat::Signal<> dispatcher;
    size_t currentID = 0;
    plat::ImagePtr compaignMovie;
    std::vector<plat::ImagePtr> topMovies; // by "topgames" index
    std::unique_ptr<AdMovieCache> cache;
    std::function<void(const std::string&, const std::string&)> download;
    std::function<double()> random;
    plat::SpritePtr shown; // the campaign on screen
    bool armed = false;
};

State& state() {
    static auto* s = new State();
    return *s;
}

const nlohmann::json* member(const nlohmann::json& j, const char* key) {
    if (!j.is_object()) return nullptr;
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

std::string text(const nlohmann::json* j) {
    if (!j) return "";
    if (j->is_string()) return j->get<std::string>();
    if (j->is_number_integer()) return std::to_string(j->get<long long>());
    return "";
}

std::string webAddress(const std::string& url) { return plat::UrlAddress::parse(url) ? url : ""; }

// An entry's id as a cache name: a text, or a whole number written in digits.
std::string movieId(const nlohmann::json& entry) {
    const nlohmann::json* id = member(entry, "id");
    if (!id) return "";
    if (id->is_string()) return id->get<std::string>();
    if (id->is_number_unsigned()) return std::to_string(id->get<unsigned long long>());
    return "";
}

AdMovieCache* cache() {
    State& s = state();
    if (!s.cache) {
        s.cache = std::make_unique<AdMovieCache>(VrinServer::scheduler(), VrinServer::urlService(), VrinSettings::documentsDir());
    }
    return s.cache.get();
}

bool hasTopGames() {
    const nlohmann::json* t = member(state().cfg, "topgames");
    return t && t->is_array();
}
} // namespace

void AppConfig::getConfig() {
    nlohmann::json obj = {{"appid", Vrin::AppID()}, {"version", Vrin::AppVersion()},
                          {"gateway", Vrin::activeGateway().value_or("")}};
    auto request = VrinServer::getAppConfig(obj);
    std::weak_ptr<VrinRequest> weak = request;
    request->addTaskDoneListener([weak] {
        if (auto r = weak.lock()) onConfig(r->data());
    });
}

void AppConfig::onConfig(const std::optional<std::string>& reply) {
    State& s = state();
    {
        nlohmann::json j = VrinServer::parseReply(reply, "AppConfig.getConfig()");
        if (j.is_object()) {
            s.cfg = std::move(j);
            // Each top game may hold a movie: a reply lists no more than the cap.
            const size_t cap = VrinSettings::limits().maxTopGames;
            if (hasTopGames() && s.cfg["topgames"].size() > cap) {
                Debug::print("AppConfig - the reply lists " + std::to_string(s.cfg["topgames"].size()) + " top games; only the first " +
                                 std::to_string(cap) + " are taken", "FF3333");
                auto& list = s.cfg["topgames"];
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(cap), list.end());
            }
            s.compaignMovie.reset();
            s.topMovies.clear();
            if (const nlohmann::json* c = member(s.cfg, "compaign"); c && c->is_object())
                getCompaign();
            else if (hasTopGames())
                startTopGames();
        }
    }
    const nlohmann::json* t = member(s.cfg, "servertime");
    anchor(t ? readServerTime(*t) : std::nullopt);
    s.dispatcher.emit();
}

std::optional<double> AppConfig::readServerTime(const nlohmann::json& value) {
    double v = NAN;
    if (value.is_number()) {
        v = value.get<double>();
    } else if (value.is_string()) {
        const std::string t = value.get<std::string>();
        // Decimal digits with at most a fraction: no signs, exponents, spaces or hex.
        size_t digits = 0, points = 0;
        for (char c : t) {
            if (c >= '0' && c <= '9') ++digits;
            else if (c == '.') ++points;
            else return std::nullopt;
        }
        if (digits == 0 || points > 1 || t.size() > 40) return std::nullopt;
        v = std::strtod(t.c_str(), nullptr);
    }
    if (!std::isfinite(v) || v < MIN_SERVER_TIME || v > MAX_SERVER_TIME) return std::nullopt;
    return v;
}

void AppConfig::anchor(std::optional<double> serverMs) {
    State& s = state();
    Vrin::anchorServerTime(serverMs);
    const plat::Clock& clock = Vrin::runtimeClock();
    s.cfg["localtime"] = clock.nowMs();
    s.cfg["servertime"] = serverMs ? *serverMs : static_cast<double>(clock.epochMs());
}

void AppConfig::refreshServertime() {
    // Without a server there is nothing to wait for: the device clock, at once.
    if (!VrinSettings::hasServer()) return anchor(std::nullopt);
    auto request = VrinServer::getServertime({{"appid", Vrin::AppID()}});
    std::weak_ptr<VrinRequest> weak = request;
    request->addTaskDoneListener([weak] {
        auto r = weak.lock();
        if (!r) return;
        std::optional<double> t;
        if (r->data() && !r->data()->empty()) t = readServerTime(nlohmann::json(*r->data()));
        anchor(t);
    });
}

namespace {
double draw() {
    State& s = state();
    if (s.random) return s.random();
    static std::mt19937_64 rng{std::random_device{}()};
    return static_cast<double>(rng() >> 11) * 0x1.0p-53;
}

void closeCompaign(const std::string& type) {
    State& s = state();
    if (!s.armed || !s.shown) return;
    s.armed = false;
    const nlohmann::json& c = s.cfg["compaign"];
    AppConfig::reportCompaign({movieId(c)}, type);
    const std::string target = text(member(c, "target")), appleID = text(member(c, "appleID"));
    auto movie = s.shown;
    DialogSlide::slideOut(movie, [movie, type, target, appleID] {
        Vrin::removeScreen(movie);
        State& st = state();
        if (st.shown == movie) st.shown = nullptr;
        if (type == "click" && st.download) st.download(target, appleID);
    });
}
} // namespace

void AppConfig::showCompaign() {
    State& s = state();
    if (s.shown || !compaignAvailable()) return;
    const nlohmann::json& c = s.cfg["compaign"];
    const nlohmann::json* ratio = member(c, "ratio");
    const double r = ratio && ratio->is_number() ? ratio->get<double>() : 0.5;
    if (draw() < r) return;
    // The movie with its two hit areas: the top-right corner and the bottom band.
    const double w = s.compaignMovie->width, h = s.compaignMovie->height;
    auto movie = plat::Sprite::create();
    movie->name = "compaign";
    movie->addChild(plat::Bitmap::create(s.compaignMovie, true));
    auto area = [&](const char* name, double x, double y, double aw, double ah, const char* type) {
        auto a = plat::Sprite::create();
        a->name = name;
        a->graphics().beginFill(0, 0);
        a->graphics().drawRect(x, y, aw, ah);
        a->graphics().endFill();
        a->addEventListener(plat::MouseEvent::CLICK, [type](plat::Event&) { closeCompaign(type); });
        movie->addChild(a);
    };
    const double corner = std::max(24.0, std::min(w, h) / 6);
    area("btnClose", w - corner, 0, corner, corner, "view");
    area("btnDownload", 0, h * 0.8, w, h * 0.2, "click");
    s.shown = movie;
    s.armed = false;
    Vrin::showScreen(movie);
    DialogSlide::placeAbove(*movie);
    DialogSlide::slideIn(movie, [movie] {
        State& st = state();
        if (st.shown != movie) return;
        st.armed = true;
        markCompaignShown();
    });
}

void AppConfig::setDownloadHandler(std::function<void(const std::string&, const std::string&)> handler) {
    state().download = std::move(handler);
}

void AppConfig::setRandom(std::function<double()> random) { state().random = std::move(random); }

void AppConfig::reportCompaign(const std::vector<std::string>& ids, const std::string& type) {
    VrinServer::reportAd({{"cid", ids}, {"t", type}, {"device", Vrin::MacAddress()}});
}

void AppConfig::getCompaign() {
    State& s = state();
    AdMovieCache* c = cache();
    const nlohmann::json& entry = s.cfg["compaign"];
    if (!c) return startTopGames();
    c->fetch(movieId(entry), ".not", text(member(entry, "src")), [](plat::ImagePtr movie) {
        State& st = state();
        if (movie) {
            st.compaignMovie = movie;
            st.cfg["compaign"]["ready"] = true;
        }
        if (hasTopGames()) startTopGames();
    });
}

void AppConfig::startTopGames() {
    State& s = state();
    s.currentID = 0;
    s.topMovies.assign(s.cfg["topgames"].size(), nullptr);
    if (s.cfg["topgames"].empty()) {
        s.cfg["topgamesloaded"] = true;
        return;
    }
    getTopGames();
}

void AppConfig::getTopGames() {
    State& s = state();
    AdMovieCache* c = cache();
    const nlohmann::json& entry = s.cfg["topgames"][s.currentID];
    if (!c) return gameAdDone();
    c->fetch(movieId(entry), ".ad", text(member(entry, "src")), [](plat::ImagePtr movie) {
        State& st = state();
        if (st.currentID < st.topMovies.size()) st.topMovies[st.currentID] = movie;
        gameAdDone();
    });
}

void AppConfig::gameAdDone() {
    State& s = state();
    ++s.currentID;
    if (s.currentID >= s.cfg["topgames"].size()) {
        s.cfg["topgamesloaded"] = true;
        return;
    }
    getTopGames();
}

plat::Signal<>& AppConfig::dispatcher() { return state().dispatcher; }
const nlohmann::json& AppConfig::cfg() { return state().cfg; }
double AppConfig::serverTime() { return Vrin::serverTime(); }

bool AppConfig::isOnline() {
    const std::string status = text(member(state().cfg, "status"));
    return status == "online" || status == "develop";
}

std::string AppConfig::error() { return plainText(text(member(state().cfg, "err")), MAX_TEXT); }

std::string AppConfig::admobID() {
    const nlohmann::json* id = member(state().cfg, "admobID");
    return id && id->is_string() ? id->get<std::string>() : VrinSettings::defaultAdmobID();
}

namespace {
const nlohmann::json& latest() {
    static const nlohmann::json none;
    const nlohmann::json* l = member(state().cfg, "latest");
    return l ? *l : none;
}
} // namespace

// An offer needs a version to offer: a "latest" that is not an object naming one is no offer.
bool AppConfig::updateAvailable() { return !latestVersion().empty(); }

std::string AppConfig::latestVersion() { return plainText(text(member(latest(), "version")), 40); }
std::string AppConfig::latestUrl() { return webAddress(text(member(latest(), "url"))); }
std::string AppConfig::latestDesc() { return plainText(text(member(latest(), "desc")), MAX_TEXT); }
// Only the text "true": a JSON true does not make the update compulsory.
bool AppConfig::updateRequired() { return text(member(latest(), "required")) == "true"; }
std::string AppConfig::appleID() { return text(member(state().cfg, "appleID")); }
std::string AppConfig::appURL() { return webAddress(text(member(state().cfg, "appurl"))); }

std::vector<AppConfig::TopGame> AppConfig::topGames() {
    State& s = state();
    std::vector<TopGame> out;
    const nlohmann::json* loaded = member(s.cfg, "topgamesloaded");
    if (!loaded || *loaded != true || !hasTopGames()) return out;
    const nlohmann::json& list = s.cfg["topgames"];
    for (size_t i = 0; i < list.size(); ++i) out.push_back({list[i], i < s.topMovies.size() ? s.topMovies[i] : nullptr});
    return out;
}

plat::ImagePtr AppConfig::compaignMovie() { return state().compaignMovie; }

bool AppConfig::compaignAvailable() {
    State& s = state();
    const nlohmann::json* c = member(s.cfg, "compaign");
    if (!c || !c->is_object() || !s.compaignMovie) return false;
    const nlohmann::json* ready = member(*c, "ready");
    if (!ready || *ready != true) return false;
    const nlohmann::json* shown = member(*c, "showtime");
    if (!shown || !shown->is_number()) return true;
    return static_cast<double>(Vrin::runtimeClock().epochMs()) - shown->get<double>() > SHOW_AGAIN_MS;
}

void AppConfig::markCompaignShown() {
    State& s = state();
    if (const nlohmann::json* c = member(s.cfg, "compaign"); c && c->is_object())
        s.cfg["compaign"]["showtime"] = static_cast<double>(Vrin::runtimeClock().epochMs());
}

bool AppConfig::validMovieId(const std::string& id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) return false;
    return true;
}

std::string AppConfig::plainText(const std::string& in, size_t maxChars) {
    std::string out;
    size_t chars = 0;
    for (size_t i = 0; i < in.size() && chars < maxChars;) {
        const unsigned char c = static_cast<unsigned char>(in[i]);
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        bool whole = len > 0 && i + len <= in.size();
        for (size_t k = 1; whole && k < len; ++k) whole = (static_cast<unsigned char>(in[i + k]) >> 6) == 2;
        if (!whole) { // a broken sequence is dropped byte by byte
            ++i;
            continue;
        }
        const bool control = len == 1 && (c < 0x20 || c == 0x7f) && c != '\n';
        if (!control) {
            out.append(in, i, len);
            ++chars;
        }
        i += len;
    }
    return out;
}

void AppConfig::resetForTests() {
    State& s = state();
    s.cache.reset();
    s.cfg = nlohmann::json::object();
    s.dispatcher.clear();
    s.currentID = 0;
    s.compaignMovie.reset();
    s.topMovies.clear();
    s.download = nullptr;
    s.random = nullptr;
    s.shown = nullptr;
    s.armed = false;
}
