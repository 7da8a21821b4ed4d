#include "cn/Quenzel/VrinSettings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/Application.h"
#include "platform/core/FileBytes.h"
#include "platform/core/Options.h"
#include "platform/net/UrlAddress.h"
#include "platform/storage/JsonText.h"
#include "util/misc/Debug.h"

namespace {
struct State {
    std::string serverRoot;
    std::string appID = "cn.kolvani.TorvexBrovik";
    std::string appVersion = "1.0.0";
    std::string appName = "3D岚渊驰骋";
    std::string admobID = "a1c0f3e58b2d7c4";
    std::string documentsDir;
    VrinSettings::Limits limits;
    bool loaded = false;
};

State& state() {
    static State s;
    return s;
}

// A text setting from the file; anything but a text keeps the default.
void readText(const nlohmann::json& j, const char* key, std::string* out) {
    auto it = j.find(key);
    if (it != j.end() && it->is_string()) *out = it->get<std::string>();
}

void useServer(const std::string& url, const std::string& source) {
    std::string error;
    if (!VrinSettings::setServerRoot(url, &error))
        Debug::print("VrinSettings.load() - publisher server from " + source + " refused (" + error + "): running without a server",
                     "FF3333");
}
} // namespace

void VrinSettings::load(const std::string& assetsDir, const std::optional<std::string>& commandLineServer) {
    State& s = state();
    s.loaded = true;
    std::string fileServer;
    // A few hundred bytes of settings; anything far larger, or not a regular file, is no settings file.
    constexpr size_t MAX_FILE_BYTES = 1u << 20;
    std::string text, why;
    const plat::FileBytes::Status read = plat::FileBytes::read(assetsDir + "/" + FILE_NAME, MAX_FILE_BYTES, &text, &why);
    if (read != plat::FileBytes::Status::Ok && read != plat::FileBytes::Status::Missing)
        Debug::print("VrinSettings() - " + why + "; using the defaults", "FF3333");
    if (read == plat::FileBytes::Status::Ok) {
        nlohmann::json j = plat::JsonText::parse(text);
        if (j.is_object()) {
            readText(j, "serverRoot", &fileServer);
            readText(j, "appId", &s.appID);
            readText(j, "appVersion", &s.appVersion);
            readText(j, "appName", &s.appName);
            readText(j, "admobID", &s.admobID);
        } else {
            Debug::print("VrinSettings.load() - " + FILE_NAME + " is not a JSON object; using the defaults", "FF3333");
        }
    }
    s.serverRoot.clear();
    if (commandLineServer)
        useServer(*commandLineServer, "--server");
    else if (const char* env = std::getenv(SERVER_ENV))
        useServer(env, SERVER_ENV);
    else
        useServer(fileServer, FILE_NAME);
}

bool VrinSettings::loaded() { return state().loaded; }

const std::string& VrinSettings::serverRoot() { return state().serverRoot; }

bool VrinSettings::allowedAddress(const std::string& url, std::string* error) {
    auto fail = [&](const std::string& m) {
        if (error) *error = m;
        return false;
    };
    auto a = plat::UrlAddress::parse(url);
    if (!a) return fail("not an http or https address");
    if (a->hasUserInfo) return fail("user names and passwords do not belong in the address");
    if (a->scheme == "http" && !a->loopback()) return fail("plain http only to this machine; use https");
    return true;
}

bool VrinSettings::setServerRoot(const std::string& url, std::string* error) {
    State& s = state();
    s.serverRoot.clear();
    if (url.empty()) return true;
    if (!allowedAddress(url, error)) return false;
    if (plat::UrlAddress::parse(url)->hasQueryOrFragment) {
        if (error) *error = "the server root takes no query or fragment";
        return false;
    }
    std::string root = url;
    while (!root.empty() && root.back() == '/') root.pop_back();
    s.serverRoot = root;
    return true;
}

const std::string& VrinSettings::appID() { return state().appID; }
const std::string& VrinSettings::appVersion() { return state().appVersion; }
const std::string& VrinSettings::appName() { return state().appName; }
const std::string& VrinSettings::defaultAdmobID() { return state().admobID; }

const std::string& VrinSettings::documentsDir() {
    State& s = state();
    if (s.documentsDir.empty()) {
        std::string data;
        if (auto* app = plat::Application::current())
            data = app->options().resolvedDataDir();
        else
            data = plat::Options{}.resolvedDataDir();
        s.documentsDir = data + "/documents";
    }
    return s.documentsDir;
}

void VrinSettings::setDocumentsDir(const std::string& dir) { state().documentsDir = dir; }

VrinSettings::Limits& VrinSettings::limits() { return state().limits; }

void VrinSettings::resetForTests() { state() = State(); }
