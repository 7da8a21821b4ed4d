#include "cn/Quenzel/ui/LeaderBoardC.h"

#include "cn/Quenzel/Vrin.h"
#include "cn/Quenzel/ui/DialogLayout.h"
#include "cn/Quenzel/ui/DialogParts.h"
#include "cn/Quenzel/ui/DialogSlide.h"
#include "platform/display/MouseEvent.h"

namespace L = dialog_layout;

namespace {
struct State {
    plat::SpritePtr frame, content;
    bool armed = false;
};

State& state() {
    static State s;
    return s;
}

template <class T>
std::shared_ptr<T> child(const plat::SpritePtr& parent, const std::string& name) {
    return parent ? std::dynamic_pointer_cast<T>(parent->getChildByName(name)) : nullptr;
}

void closeDialog() {
    State& s = state();
    if (!s.armed || !s.frame) return;
    s.armed = false;
    auto frame = s.frame;
    DialogSlide::slideOut(frame, [frame] {
        State& st = state();
        if (st.content) frame->removeChild(st.content);
        Vrin::removeScreen(frame);
        if (st.frame == frame) st.frame = st.content = nullptr; // closed: may open again
    });
}
} // namespace

void LeaderBoardC::show() {
    State& s = state();
    if (s.frame) return;
    const bool landscape = Vrin::stage_w() > Vrin::stage_h();
    const L::Frame& f = landscape ? L::FRAME_L : L::FRAME_P;
    const L::Board& b = landscape ? L::BOARD_L : L::BOARD_P;
    const bool cn = Vrin::IsChinese();

    s.frame = plat::Sprite::create();
    s.frame->name = landscape ? "FrameLandscape" : "FramePortrait";
    s.frame->addChild(DialogParts::picture(s.frame->name, 0, 0, "bg"));
    s.frame->addChild(DialogParts::picture(cn ? "caption_leaderboard_cn" : "caption_leaderboard_en", f.caption.x, f.caption.y, "txtCaption"));
    auto close = DialogParts::button("btnClose", f.close, "btnClose");
    close->addEventListener(plat::MouseEvent::CLICK, [](plat::Event&) { closeDialog(); });
    s.frame->addChild(close);

    s.content = plat::Sprite::create();
    s.content->name = landscape ? "LeaderBTemp_L" : "LeaderBTemp_P";
    s.content->setX(f.contentX);
    s.content->setY(f.contentY);
    s.content->addChild(DialogParts::picture(s.content->name, 0, 0, "bg"));
    s.content->addChild(DialogParts::picture(cn ? "labelMe_cn" : "labelMe_en", b.labelMe.x, b.labelMe.y, "labelMe"));
    for (int i = 1; i <= 10; ++i) {
        const double x = b.rowX0 + ((i - 1) / b.perColumn) * b.columnStep, y = b.rowY0 + ((i - 1) % b.perColumn) * b.rowStep;
        auto flag = plat::Sprite::create();
        flag->name = "f" + std::to_string(i);
        flag->setX(x + b.flagDx + L::FLAG_W / 2);
        flag->setY(y + b.rowH / 2);
        s.content->addChild(flag);
        s.content->addChild(DialogParts::label({x + b.nameDx, y, b.nameW, b.rowH}, 22, 0xFFFFFF, plat::TextAlign::Left, "n" + std::to_string(i)));
        s.content->addChild(DialogParts::label({x + b.scoreDx, y, b.scoreW, b.rowH}, 22, 0xFFDE41, plat::TextAlign::Right, "s" + std::to_string(i)));
    }
    auto myflag = plat::Sprite::create();
    myflag->name = "myflag";
    myflag->setX(b.myFlagX);
    myflag->setY(b.myFlagY);
    s.content->addChild(myflag);
    s.content->addChild(DialogParts::label(b.mypos, 28, 0xFFFFFF, plat::TextAlign::Left, "mypos"));
    s.content->addChild(DialogParts::label(b.myscore, 28, 0xFFDE41, plat::TextAlign::Right, "myscore"));
    s.frame->addChild(s.content);

    Vrin::showScreen(s.frame);
    s.armed = false;
    auto frame = s.frame;
    DialogSlide::placeAbove(*frame);
    DialogSlide::slideIn(frame, [frame] {
        if (state().frame == frame) state().armed = true;
    });
}

void LeaderBoardC::onBoardData(const nlohmann::json& data) {
    State& s = state();
    if (data.is_null() || !s.content) return;
    auto text = [&](const std::string& name, const nlohmann::json* v) {
        if (auto t = child<plat::TextField>(s.content, name)) t->setText(DialogParts::valueText(v, MAX_NAME));
    };
    auto field = [](const nlohmann::json& j, const char* key) -> const nlohmann::json* {
        if (!j.is_object()) return nullptr;
        auto it = j.find(key);
        return it == j.end() ? nullptr : &*it;
    };
    text("mypos", field(data, "mypos"));
    text("myscore", field(data, "myscore"));
    const nlohmann::json country = Vrin::CountryCode();
    DialogParts::setFlag(child<plat::Sprite>(s.content, "myflag"), &country);
    const nlohmann::json* top = field(data, "topplayers");
    for (size_t i = 0; top && top->is_array() && i < 10 && i < top->size(); ++i) {
        const nlohmann::json& entry = (*top)[i];
        const std::string row = std::to_string(i + 1);
        text("n" + row, field(entry, "n"));
        text("s" + row, field(entry, "s"));
        DialogParts::setFlag(child<plat::Sprite>(s.content, "f" + row), field(entry, "cc"));
    }
}

const plat::SpritePtr& LeaderBoardC::frame() { return state().frame; }
const plat::SpritePtr& LeaderBoardC::content() { return state().content; }

void LeaderBoardC::resetForTests() { state() = State(); }
