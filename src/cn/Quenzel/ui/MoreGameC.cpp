/*
 * Shows a dialog with other games' movies in a grid of slots and turns a click's stage position
 * into the game under it. One static State holds the open dialog. show() fills it, and both click
 * listeners act only while it still holds their frame and the slide-in has ended. Closing reports
 * the placed ids, slides the frame out and then resets the State, which lets show() open the
 * dialog again.
 */
#include "cn/Quenzel/ui/MoreGameC.h"

#include "cn/Quenzel/Vrin.h"
#include "cn/Quenzel/ui/DialogSlide.h"
#include "cn/Quenzel/ui/MoreGameFrame.h"
#include "cn/Quenzel/ui/TopGameTemplate.h"
#include "platform/display/Bitmap.h"
#include "platform/display/MouseEvent.h"

namespace {
struct State {
    std::shared_ptr<MoreGameFrame> frame;
    std::shared_ptr<TopGameTemplate> temp;
    // Grows in step with placed, so equal indexes mean the same game.
    std::vector<std::string> ids;              // the games placed, in slot order
    std::vector<AppConfig::TopGame> placed;    // the record of each filled slot
    // False until the slide-in ends; clicks before that are ignored.
    bool listening = false;
};
State& state() {
    static State s;
    return s;
}
// Gives an empty string when the key is absent or holds something other than a string, so get() is
// not called on a wrong type.
std::string field(const nlohmann::json& entry, const char* key) {
    auto it = entry.find(key);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}
} // namespace

const std::shared_ptr<MoreGameFrame>& MoreGameC::frame() { return state().frame; }
const std::shared_ptr<TopGameTemplate>& MoreGameC::temp() { return state().temp; }

void MoreGameC::show() {
    State& s = state();
    if (s.frame) return;
    const bool landscape = Vrin::stage_w() > Vrin::stage_h();
    auto frame = MoreGameFrame::create(landscape);
    auto temp = TopGameTemplate::create(landscape);
    temp->setX(37);
    temp->setY(landscape ? 92.5 : 88.75);
    frame->addChild(temp);
    frame->txtCaption->gotoAndStop(Vrin::IsChinese() ? 4 : 3);
    // s refers to the static object itself, so the pushes in the loop below land in this new
    // State. The assignment must therefore come before the loop.
    s = State{frame, temp, {}, {}, false};
    Vrin::showScreen(frame);
    // Games beyond the last slot are not shown (and so neither reported nor clickable).
    const auto games = AppConfig::topGames();
    for (size_t n = 0; n < games.size() && n < temp->slots.size(); ++n) {
        const auto& game = games[n];
        if (game.mc) {
            auto movie = plat::Bitmap::create(game.mc, true);
            // The slot's origin is its centre, so the movie moves back by half its size: 200 wide
            // gives x = -100.
            movie->setX(-movie->width() / 2);
            movie->setY(-movie->height() / 2);
            temp->slots[n]->addChild(movie);
        }
        // A game without a movie still takes its slot, is reported and reacts to clicks.
        s.placed.push_back(game);
        s.ids.push_back(field(game.entry, "id"));
    }
    DialogSlide::placeAbove(*frame);
    // Listeners hold the frame only weakly: it owns them.
    std::weak_ptr<MoreGameFrame> weak = frame;
    // Yields the frame only while it is alive and still the one in the State, so a late callback
    // from an earlier dialog does nothing.
    auto live = [weak] {
        auto f = weak.lock();
        return f && state().frame == f ? f : nullptr;
    };
    frame->btnClose->addEventListener(plat::MouseEvent::CLICK, [live](plat::Event&) {
        auto frame = live();
        if (!frame || !state().listening) return;
        AppConfig::reportCompaign(state().ids, "view");
        DialogSlide::slideOut(frame, [live] {
            auto f = live();
            if (!f) return;
            f->removeChild(state().temp);
            Vrin::removeScreen(f);
            // Comes last: it drops the State's references, and the lines above still need temp.
            state() = State();
        });
    });
    temp->addEventListener(plat::MouseEvent::CLICK, [live](plat::Event& e) {
        if (!live() || !state().listening) return;
        auto& me = static_cast<plat::MouseEvent&>(e);
        getClickObject(me.stageX, me.stageY);
    });
    DialogSlide::slideIn(frame, [live] {
        if (live()) state().listening = true;
    });
}

void MoreGameC::getClickObject(double stageX, double stageY) {
    State& s = state();
    // Copies: opening a store page must not disturb the walk.
    const auto placed = s.placed;
    auto temp = s.temp;
    // placed has no more entries than there are slots, so each index is valid for slotStageRect().
    // Edges count as inside.
    for (size_t i = 0; i < placed.size(); ++i) {
        double x0, y0, x1, y1;
        temp->slotStageRect(i, &x0, &y0, &x1, &y1);
        if (stageX < x0 || stageX > x1 || stageY < y0 || stageY > y1) continue;
        AppConfig::reportCompaign({field(placed[i].entry, "id")}, "click");
        Vrin::instance().downLoadApp(field(placed[i].entry, "target"), field(placed[i].entry, "appleID"));
    }
}

void MoreGameC::resetForTests() { state() = State(); }
