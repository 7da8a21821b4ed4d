#include "cn/Quenzel/ui/LoginC.h"

#include "cn/Quenzel/AppConfig.h"
#include "cn/Quenzel/User.h"
#include "cn/Quenzel/Vrin.h"
#include "cn/Quenzel/VrinServer.h"
#include "cn/Quenzel/ui/DialogLayout.h"
#include "cn/Quenzel/ui/DialogParts.h"
#include "cn/Quenzel/ui/DialogSlide.h"
#include "platform/core/InputEvents.h"
#include "platform/core/KeyCodes.h"
#include "platform/display/MouseEvent.h"

namespace L = dialog_layout;

namespace {
struct State {
    plat::SpritePtr frame;
    InputTextPtr id, password;
    bool armed = false;
    plat::Connection keys;
};

State& state() {
    static State s;
    return s;
}

void slideOut(std::function<void()> then) {
    State& s = state();
    if (!s.frame) return;
    s.armed = false;
    s.keys.reset();
    auto frame = s.frame;
    DialogSlide::slideOut(frame, [frame, then] {
        Vrin::removeScreen(frame);
        State& st = state();
        if (st.frame == frame) {
            st.frame = nullptr;
            st.id = st.password = nullptr;
        }
        if (then) then();
    });
}

void onReply(const std::optional<std::string>& reply) {
    nlohmann::json j = VrinServer::parseReply(reply, "LoginC.onRegiste()");
    if (!j.is_object()) return;
    auto result = j.find("result");
    const std::string text = result != j.end() && result->is_string() ? result->get<std::string>() : "";
    if (text != "ok") {
        // The server's words, as plain text; the button is "确定" in every language.
        Vrin::NativeAlert(Vrin::AppName(), AppConfig::plainText(text, LoginC::MAX_MESSAGE), "确定");
        return;
    }
    Vrin::onUserAction("register");
    auto profile = j.find("profile");
    User::setUser(profile != j.end() ? *profile : nlohmann::json());
    slideOut([] {
        auto done = std::move(LoginC::onRegisted);
        LoginC::onRegisted = nullptr;
        if (done) done();
    });
}

void submit() {
    State& s = state();
    if (!s.armed || s.id->text().empty() || s.password->text().empty()) return;
    auto request = VrinServer::loginUser({{"user", s.id->text()},
                                          {"password", s.password->text()},
                                          {"appid", Vrin::AppID()},
                                          {"device", Vrin::MacAddress()},
                                          {"country", Vrin::CountryCode()},
                                          {"type", "registe"}});
    std::weak_ptr<VrinRequest> weak = request;
    request->addTaskDoneListener([weak] {
        if (auto r = weak.lock()) onReply(r->data());
    });
}

void focus(const InputTextPtr& field) {
    State& s = state();
    s.id->setFocused(field == s.id);
    s.password->setFocused(field == s.password);
}

void onKey(const plat::KeyEvent& e) {
    State& s = state();
    if (!s.armed) return;
    if (e.down && e.code == plat::key::TAB) return focus(s.id->focused() ? s.password : s.id);
    if (e.down && (e.code == plat::key::ENTER || e.code == plat::key::NUMPAD_ENTER)) return; // the OK button's (DialogKeys)
    s.id->key(e);
    s.password->key(e);
}
} // namespace

void LoginC::show() {
    State& s = state();
    if (s.frame) return;
    const L::Panel& p = L::LOGIN;
    const bool cn = Vrin::IsChinese();
    const std::string lang = cn ? "_cn" : "_en";
    s.frame = plat::Sprite::create();
    s.frame->name = "LoginPanel";
    s.frame->addChild(DialogParts::picture("LoginPanel", 0, 0, "bg"));
    s.frame->addChild(DialogParts::picture("login_caption" + lang, p.caption.x, p.caption.y, "txtCaption"));
    s.frame->addChild(DialogParts::picture("login_info" + lang, p.info.x, p.info.y, "txtInfo"));
    s.frame->addChild(DialogParts::picture("login_label" + lang, p.label.x, p.label.y, "txtLabel"));
    s.frame->addChild(DialogParts::picture("login_mark" + lang, p.mark.x, p.mark.y, "txtMark"));
    s.id = InputText::create(p.inputID.w, p.inputID.h, false);
    s.password = InputText::create(p.inputPassword.w, p.inputPassword.h, true);
    for (auto& [field, box, name] : {std::tuple{s.id, p.inputID, "inputID"}, std::tuple{s.password, p.inputPassword, "inputPassword"}}) {
        field->name = name;
        field->setX(box.x);
        field->setY(box.y);
        InputTextPtr target = field;
        std::weak_ptr<InputText> weak = field;
        field->addEventListener(plat::MouseEvent::CLICK, [weak](plat::Event&) {
            if (auto f = weak.lock(); f && state().armed) focus(f);
        });
        s.frame->addChild(field);
    }
    auto close = DialogParts::button("btnClose", p.close, "btnClose");
    close->addEventListener(plat::MouseEvent::CLICK, [](plat::Event&) {
        if (state().armed) slideOut(nullptr); // onRegisted stays as it is
    });
    s.frame->addChild(close);
    auto ok = DialogParts::button("btnOk", p.ok, "btnOk");
    ok->addEventListener(plat::MouseEvent::CLICK, [](plat::Event&) { submit(); });
    s.frame->addChild(ok);

    Vrin::showScreen(s.frame);
    s.armed = false;
    auto frame = s.frame;
    DialogSlide::placeAbove(*frame);
    DialogSlide::slideIn(frame, [frame] {
        State& st = state();
        if (st.frame != frame) return;
        Vrin::NativeLoading(true, "Loading LeaderBoard...");
        st.armed = true;
        focus(st.id);
        if (auto* keys = Vrin::sdkKeys()) st.keys = keys->scoped([](const plat::KeyEvent& e) { onKey(e); });
    });
}

const plat::SpritePtr& LoginC::frame() { return state().frame; }
InputTextPtr LoginC::inputID() { return state().id; }
InputTextPtr LoginC::inputPassword() { return state().password; }

void LoginC::resetForTests() {
    state().keys.reset();
    state() = State();
    onRegisted = nullptr;
}
