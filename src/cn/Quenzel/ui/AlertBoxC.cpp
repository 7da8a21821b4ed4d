#include "cn/Quenzel/ui/AlertBoxC.h"

#include "cn/Quenzel/ui/AlertBox.h"
#include "cn/Quenzel/ui/DialogSlide.h"
#include "platform/display/MouseEvent.h"

namespace {
struct State {
    std::shared_ptr<AlertBox> box;
    Vrin::Alert alert;
    bool answering = false;
    int pressed = 0; // 1: first button, 2: second, the last one pressed
    std::deque<Vrin::Alert> queue;
};
State& state() {
    static State s;
    return s;
}
bool same(const Vrin::Alert& a, const Vrin::Alert& b) {
    return a.title == b.title && a.message == b.message && a.button1 == b.button1 && a.button2 == b.button2;
}
} // namespace

const std::shared_ptr<AlertBox>& AlertBoxC::box() { return state().box; }
size_t AlertBoxC::waiting() { return state().queue.size(); }

void AlertBoxC::show(const Vrin::Alert& alert) {
    State& s = state();
    if (s.box) {
        if (same(alert, s.alert)) return;
        for (auto& q : s.queue)
            if (same(alert, q)) return;
        s.queue.push_back(alert);
        return;
    }
    present(alert);
}

void AlertBoxC::present(const Vrin::Alert& alert) {
    State& s = state();
    s.box = AlertBox::create();
    s.alert = alert;
    s.answering = false;
    s.pressed = 0;
    auto box = s.box;
    Vrin::showScreen(box);
    box->txtTitle->setText(alert.title);
    box->txtMessage->setText(alert.message);
    box->btnOk->setCaption(alert.button1);
    if (alert.button2) {
        box->btnCancel->setCaption(*alert.button2);
    } else {
        box->btnCancel->setVisible(false);
        box->btnOk->setX((AlertBox::W - box->btnOk->width()) / 2);
    }
    // The buttons hold the box only weakly: it owns them.
    std::weak_ptr<AlertBox> weak = box;
    auto press = [weak](int button) {
        auto box = weak.lock();
        State& st = state();
        if (!box || st.box != box || !st.answering) return;
        st.pressed = button;
        // A second press during the slide-out starts it again; only the last one completes.
        DialogSlide::slideOut(box, [weak] {
            auto b = weak.lock();
            if (b && state().box == b) onSlidOut(state().pressed);
        });
    };
    box->btnOk->addEventListener(plat::MouseEvent::CLICK, [press](plat::Event&) { press(1); });
    box->btnCancel->addEventListener(plat::MouseEvent::CLICK, [press](plat::Event&) { press(2); });
    DialogSlide::placeAbove(*box);
    DialogSlide::slideIn(box, [weak] {
        auto b = weak.lock();
        if (b && state().box == b) state().answering = true;
    });
}

void AlertBoxC::onSlidOut(int button) {
    State& s = state();
    Vrin::removeScreen(s.box);
    s.box.reset();
    // The slot is free before the action runs: an alert it opens is shown at once.
    auto action = button == 1 ? s.alert.action1 : s.alert.action2;
    s.alert = {};
    if (action) action();
    if (!s.box && !s.queue.empty()) {
        Vrin::Alert next = s.queue.front();
        s.queue.pop_front();
        present(next);
    }
}

void AlertBoxC::resetForTests() { state() = State(); }
