/*
 * Lays the course tiles out on pages, shows one page at a time and slides to its neighbour when
 * the player swipes or drags. Input is heard on the root page instead of on the panel, so
 * detachInput() has to take those listeners off again, both when the panel leaves the stage and
 * when it is destroyed. Page turns go through movePage(), and _moving turns further ones away
 * until the incoming page has arrived.
 */
#include "ui/PanelLevels.h"

#include "Persistent.h"
#include "TorvexBrovik.h"
#include "cn/Quenzel/Vrin.h"
#include "dataDef/LevelData.h"
#include "platform/display/DisplayRoot.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/TransformGestureEvent.h"
#include "util/data/Localization.h"
#include "util/gui/ScreenTime.h"
#include "util/gui/StdLabel.h"

PanelLevels::PanelLevels() {
    const double w = TorvexBrovik::screenWidth(), h = TorvexBrovik::screenHeight(), ratio = TorvexBrovik::scaleRatio();
    const double band = 65 * ratio + 40;
    TorvexBrovik::drawCommonBg(*this, w, h);
    TorvexBrovik::drawCommonArea(*this, 0, 0, w, band);
    TorvexBrovik::drawCommonArea(*this, 0, h - band, w, band);

    auto caption = StdLabel::create(Localization::getTranslation("caption_level"), "", band - 30);
    caption->setX((w - caption->width()) / 2);
    caption->setY((band - caption->height()) / 2);
    addChild(caption);

    LevelItem::resetSelection();
    // i is the index of a page's first course: with three tiles to a page and seven courses it
    // takes 0, 3 and 6, so the last page is partly filled.
    for (int i = 0; i < LevelData::getNumLevels(); i += LevelPage::PER_PAGE) {
        auto page = std::make_shared<LevelPage>(i, this);
        page->setVisible(false);
        page->setY((h - LevelItem::SIZE * ratio * 1.35) / 2);
        addChild(page);
        for (const auto& item : page->items())
            if (item->level() == 0 || item->lr) LevelItem::setLatestUnlock(item);
        _levelPages.push_back(page);
    }
    if (auto pre = LevelItem::latestUnlock()) {
        LevelItem::setSelectedItem(pre);
        pre->select();
        for (size_t p = 0; p < _levelPages.size(); ++p)
            if (_levelPages[p]->containItem(pre.get())) _currentPage = static_cast<int>(p);
    }
    if (!_levelPages.empty()) _levelPages[_currentPage]->setVisible(true);

    _btnBack = BitmapButton::create("btnBack");
    _btnBack->setScale(ratio);
    _btnBack->setX(5);
    _btnBack->setY(5);
    addChild(_btnBack);
    _btnNext = BitmapButton::create("btnForward");
    _btnNext->setScale(ratio);
    _btnNext->setX(Vrin::IsIOS() ? (w - _btnNext->width()) / 2 : w / 2 + 80);
    _btnNext->setY(h - band + (band - _btnNext->height()) / 2);
    addChild(_btnNext);
    _btnBack->addEventListener(plat::MouseEvent::CLICK, [](plat::Event& e) {
        e.stopPropagation();
        TorvexBrovik::setState(TorvexBrovik::MENU_OPTION_MAIN);
    });
    _btnNext->addEventListener(plat::MouseEvent::CLICK, [this](plat::Event& e) {
        e.stopPropagation();
        onNext();
    });

    // Phones page by the swipe gesture; elsewhere pointer drags on the root page.
    if (auto root = TorvexBrovik::instancePtr()) {
        _inputRoot = root;
        if (Vrin::IsAndroid() || Vrin::IsIOS()) {
            if (auto* stage = root->stage()) {
                stage->setGestureMode(true);
                // The stage is remembered only when gestures were switched on here, so
                // detachInput() switches them off only in that case.
                _gestureStage = std::static_pointer_cast<plat::DisplayRoot>(stage->shared_from_this());
            }
            _swipeListener = root->addEventListener(plat::TransformGestureEvent::GESTURE_SWIPE, [this](plat::Event& e) {
                onSwipe(static_cast<plat::TransformGestureEvent&>(e).offsetX);
            });
        } else {
            _downListener = root->addEventListener(plat::MouseEvent::MOUSE_DOWN, [this](plat::Event& e) {
                auto& m = static_cast<plat::MouseEvent&>(e);
                onPress(m.stageX, e.targetAs<BitmapButton>() != nullptr);
            });
            _upListener = root->addEventListener(plat::MouseEvent::MOUSE_UP, [this](plat::Event& e) {
                onRelease(static_cast<plat::MouseEvent&>(e).stageX);
            });
        }
    }
    _removedListener = addEventListener(plat::Event::REMOVED_FROM_STAGE, [this](plat::Event& e) {
        // A removal reported for a child must not cut the input of a panel still on stage.
        if (e.target() == this) detachInput();
    });
}

PanelLevels::~PanelLevels() {
    detachInput();
    // The tween's callback writes to _moving through this, so no page tween may outlive the panel.
    for (auto& page : _levelPages) ScreenTime::tweener().cancelTarget(page);
}

// Can run twice, on leaving the stage and again on destruction: the weak pointers are reset, so
// the second pass finds no root or stage to touch.
void PanelLevels::detachInput() {
    if (auto root = _inputRoot.lock()) {
        root->removeEventListener(_downListener);
        root->removeEventListener(_upListener);
        root->removeEventListener(_swipeListener);
    }
    // Back to touch points for the screens that follow.
    if (auto stage = _gestureStage.lock()) stage->setGestureMode(false);
    _gestureStage.reset();
    _inputRoot.reset();
    if (_btnBack) _btnBack->removeEventListeners(plat::MouseEvent::CLICK);
    if (_btnNext) _btnNext->removeEventListeners(plat::MouseEvent::CLICK);
}

void PanelLevels::onPress(double stageX, bool onButton) {
    if (onButton) return;
    _prevMouseX = stageX;
}

void PanelLevels::onRelease(double stageX) {
    // A press on a button stores nothing, so its release finds NAN here and turns no page.
    if (std::isnan(_prevMouseX)) return;
    // Pressed at 400 and released at 340, dx is -60 and the next page comes; a drag of exactly 50
    // either way does nothing.
    const double dx = stageX - _prevMouseX;
    _prevMouseX = NAN;
    if (dx < -DRAG_THRESHOLD)
        nextPage();
    else if (dx > DRAG_THRESHOLD)
        prevPage();
}

void PanelLevels::onSwipe(double offsetX) {
    if (_moving) return;
    if (offsetX < 0)
        nextPage();
    else
        prevPage();
}

void PanelLevels::nextPage() {
    if (_moving || _currentPage + 1 >= static_cast<int>(_levelPages.size())) return;
    movePage(_currentPage + 1, 1);
}

void PanelLevels::prevPage() {
    if (_moving || _currentPage <= 0) return;
    movePage(_currentPage - 1, -1);
}

void PanelLevels::movePage(int to, double dir) {
    const double w = TorvexBrovik::screenWidth();
    auto outgoing = _levelPages[_currentPage];
    auto incoming = _levelPages[to];
    // Going forward at a width of 960, the incoming page starts at 960 and the outgoing one ends
    // at -960; going back the signs swap.
    incoming->setX(dir * w);
    incoming->setVisible(true);
    plat::TweenOptions out;
    out.delay = PAGE_DELAY;
    ScreenTime::tweener().to(outgoing, PAGE_SECONDS, {{"x", -dir * w}}, out);
    plat::TweenOptions in;
    in.delay = PAGE_DELAY;
    // The incoming page is the tween's target: the callback goes with the panel.
    in.onComplete = [this] { _moving = false; };
    ScreenTime::tweener().to(incoming, PAGE_SECONDS, {{"x", 0}}, in);
    // The index names the new page as soon as the slide is set up, not when it lands; _moving
    // keeps the next change from starting in between.
    _currentPage = to;
    _moving = true;
}

void PanelLevels::onNext() {
    // Only a tank at exactly 0 is filled; the refill is saved before the vehicle select opens.
    if (Persistent::isOpen() && Persistent::getGas() == 0) {
        Persistent::setGas(Persistent::MAX_GAS);
        Persistent::saveGas();
    }
    TorvexBrovik::setState(TorvexBrovik::MENU_OPTION_CAR_SELECT);
}
