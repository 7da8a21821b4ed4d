/*
 * Runs the car and paint selection around a 3D turntable. Start-up is staged: a delayed call
 * creates the turntable, its completion puts it on stage, and after another delay showLook() turns
 * the controls on. An arrow or swipe then goes through step(), which picks the next body and
 * paint, to slide(), which moves the car out, swaps it and brings it in before showLook() opens
 * the controls again. idle() guards steps, swipes and leaving, and tearDown() undoes everything
 * set up outside the panel.
 */
#include "ui/PanelCar.h"

#include "TorvexBrovik.h"
#include "UILayer.h"
#include "cn/Quenzel/Vrin.h"
#include "platform/display/DisplayRoot.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/TransformGestureEvent.h"
#include "util/data/Localization.h"
#include "util/gui/ScreenTime.h"
#include "util/misc/Updater.h"

PanelCar::PanelCar() {
    const double w = TorvexBrovik::screenWidth(), h = TorvexBrovik::screenHeight(), s = TorvexBrovik::scaleRatio();
    const double band = 65 * s + 40;
    TorvexBrovik::drawCommonBg(*this, w, h);
    TorvexBrovik::drawCommonArea(*this, 0, 0, w, band);
    TorvexBrovik::drawCommonArea(*this, 0, h - band, w, band);

    _caption = StdLabel::create(Localization::getTranslation("caption_car"), "", band - 30, 0xFFFFFF);
    _caption->setVisible(false);
    _caption->setY(5);
    addChild(_caption);

    _btnNext = BitmapButton::create("large_arrow2d");
    _btnNext->setScale(s);
    _btnNext->setX(w - 5 - _btnNext->width());
    _btnNext->setY((h - _btnNext->height()) / 2);
    _btnPrev = BitmapButton::create("large_arrow2d");
    _btnPrev->setScaleX(-s);
    _btnPrev->setScaleY(s);
    _btnPrev->setX(5 + _btnPrev->width()); // mirrored: it extends to the left of its x
    _btnPrev->setY((h - _btnPrev->height()) / 2);
    _btnPlay = BitmapButton::create("btnStart");
    _btnPlay->setScale(s);
    _btnPlay->setX((w - _btnPlay->width()) / 2);
    _btnPlay->setY(h - band + (band - _btnPlay->height()) / 2);
    _btnBack = BitmapButton::create("btnBack");
    _btnBack->setScale(s);
    _btnBack->setX(5);
    _btnBack->setY(5);
    // These wait for showLook(), when there is a car to act on; Back stays visible from the start.
    for (const auto& b : {_btnNext, _btnPrev, _btnPlay}) b->setVisible(false);
    for (const auto& b : {_btnNext, _btnPrev, _btnPlay, _btnBack}) addChild(b);

    _btnNext->addEventListener(plat::MouseEvent::CLICK, [this](plat::Event& e) {
        e.stopPropagation();
        // The sign is the way the car leaves along x: -1 for Next, 1 for Previous. step() and
        // slide() both rely on it.
        step(-1);
    });
    _btnPrev->addEventListener(plat::MouseEvent::CLICK, [this](plat::Event& e) {
        e.stopPropagation();
        step(1);
    });
    _btnPlay->addEventListener(plat::MouseEvent::CLICK, [this](plat::Event& e) {
        e.stopPropagation();
        leave(true);
    });
    _btnBack->addEventListener(plat::MouseEvent::CLICK, [this](plat::Event& e) {
        e.stopPropagation();
        leave(false);
    });
    addEventListener(plat::Event::REMOVED_FROM_STAGE, [this](plat::Event& e) {
        // The target check ignores removal events that come from another object, such as a child.
        if (e.target() == this) tearDown();
    });

    if (auto* layer = TorvexBrovik::uiLayer()) layer->showLoading(true, false, true);
    Updater::getInstance().delayedCall([this] { makeTurntable(); }, TURNTABLE_DELAY_FRAMES, this);
}

PanelCar::~PanelCar() { tearDown(); }

void PanelCar::makeTurntable() {
    if (_left) return;
    _carbox = std::make_shared<Box3dCar>();
    _carboxComplete = _carbox->complete.scoped([this] { onTurntableBuilt(); });
}

void PanelCar::onTurntableBuilt() {
    _carboxComplete.reset(); // the first build only
    // The turntable becomes a child of the root, behind its other children, and not of this panel.
    // Removing the panel therefore does not remove it; leave() and tearDown() must do so
    // themselves.
    if (auto* root = TorvexBrovik::instance()) root->addChildAt(_carbox, 0);
    Updater::getInstance().delayedCall(
        [this] {
            if (auto* root = TorvexBrovik::instance()) root->showBackground(false);
            if (auto* layer = TorvexBrovik::uiLayer()) layer->showLoading(false);
            showLook();
        },
        SHOW_DELAY_FRAMES, this);
}

void PanelCar::showLook() {
    if (_left || !_carbox) return;
    _btnPlay->setVisible(true);
    _tweening = 0;
    _enabled = true;
    if (Vrin::IsAndroid() || Vrin::IsIOS()) {
        auto* root = TorvexBrovik::instance();
        if (root && root->stage()) {
            root->stage()->setGestureMode(true);
            _gestureMode = true;
            // showLook() runs after each slide, so the listener is added once and only _hearSwipes
            // is set again. The weak root lets tearDown() find the object that holds the listener.
            if (!_swipeListener) {
                _swipeRoot = root->weak_from_this();
                _swipeListener = root->addEventListener(plat::TransformGestureEvent::GESTURE_SWIPE, [this](plat::Event& e) {
                    onSwipe(static_cast<plat::TransformGestureEvent&>(e).offsetX);
                });
            }
            _hearSwipes = true;
        }
    }
    _btnNext->setVisible(true);
    _btnPrev->setVisible(true);
    // Goes back to full size first, so a scale left from fitting the previous paint's name does
    // not carry over to this one.
    _caption->setScale(1);
    _caption->setLabelText(Localization::getTranslation("carselect_paint_" + _carbox->paintID()));
    _caption->enforceMaxSize(300, 80);
    _caption->setX((width() - _caption->width()) / 2);
    _caption->setVisible(true);
}

// Paints are walked within a body, then the body changes, and both ends wrap. With 3 bodies of 4
// paints, Next from body 2, paint 3 gives body 0, paint 0, and Previous from there returns to body
// 2, paint 3.
void PanelCar::step(int direction) {
    if (!idle()) return;
    int g = _carbox->geomIndex(), p = _carbox->paintIndex();
    const int G = _carbox->geomLength(), P = _carbox->paintLength();
    if (direction < 0) {
        if (++p == P) {
            p = 0;
            if (++g >= G) g = 0;
        }
    } else {
        if (--p < 0) {
            // The previous body's last paint (an unlisted paint counts as before the first).
            if (--g < 0) g = G - 1;
            p = P - 1;
        }
    }
    slide(direction, g, p);
}

void PanelCar::slide(int direction, int geom, int paint) {
    // Kept in members because the swap reads them later, when the outward slide has finished.
    geomIdx = geom;
    paintIdx = paint;
    _tweening = direction;
    _btnPlay->setVisible(false);
    _btnNext->setVisible(false);
    _btnPrev->setVisible(false);
    // On a screen 1000 wide, Next moves the car from 0 to -2000, places the new one at 2000 and
    // slides it back to 0.
    const double far = 2 * TorvexBrovik::screenWidth();
    auto node = _carbox->vehicleContainer();
    std::weak_ptr<plat::scene::Mesh> weakNode = node;
    // The tween reaches the node through a weak reference: once the node is gone, reads give 0 and
    // writes do nothing.
    auto getX = [weakNode] {
        auto n = weakNode.lock();
        return n ? n->position.x : 0.0;
    };
    auto setX = [weakNode](double v) {
        if (auto n = weakNode.lock()) n->position.x = v;
    };
    plat::TweenOptions out;
    out.onComplete = [this, direction, far, getX, setX, weakNode] {
        if (_left || !_carbox) return;
        // The swap happens at the far end of the slide. The way in moves the same weakNode, so
        // SetCar() has to keep the vehicle container it was taken from.
        _carbox->SetCar(geomIdx, paintIdx);
        setX(-direction * far);
        plat::TweenOptions in;
        in.delay = SLIDE_SECONDS;
        in.onComplete = [this] { showLook(); };
        ScreenTime::tweener().toValue(weakNode, SLIDE_SECONDS, 0, getX, setX, in);
    };
    // Next leaves towards negative x and comes in from positive x; Previous the other way.
    ScreenTime::tweener().toValue(weakNode, SLIDE_SECONDS, direction * far, getX, setX, out);
}

void PanelCar::onSwipe(int offsetX) {
    if (!_hearSwipes || !idle() || offsetX == 0) return;
    // One swipe starts one slide; further swipes are ignored until showLook() sets the flag again.
    // A negative offset acts as Next.
    _hearSwipes = false;
    step(offsetX < 0 ? -1 : 1);
}

void PanelCar::leave(bool play) {
    if (!idle()) return;
    if (_carbox) {
        if (auto* parent = _carbox->parent()) parent->removeChild(_carbox.get());
    }
    // With the turntable gone, a showLook() still pending returns early and cannot bring the
    // controls back.
    _carbox.reset();
    _enabled = false;
    if (!play) {
        TorvexBrovik::setState(TorvexBrovik::MENU_OPTION_LEVEL_SELECT);
        return;
    }
    // More than a visual step: tearDown() keeps the panel's delayed calls only while the panel is
    // hidden, so without this the call below would be dropped with the panel.
    setVisible(false);
    // Captures nothing, so it can run after the panel has been destroyed.
    Updater::getInstance().delayedCall([] { TorvexBrovik::setState(TorvexBrovik::GAME); }, PLAY_DELAY_FRAMES, this);
}

void PanelCar::tearDown() {
    if (_left) return;
    // Set before the cleanup, so that a removal event raised during it, or the destructor after
    // it, returns at once.
    _left = true;
    // After Play only the call that starts the run is left: it no longer needs the panel.
    if (visible()) Updater::getInstance().removeDelayedCalls(this);
    _carboxComplete.reset();
    if (_carbox) {
        // The slide's callbacks capture a bare this, so the tween is cancelled while the node can
        // still be reached through the turntable.
        ScreenTime::tweener().cancelTarget(_carbox->vehicleContainer());
        if (auto* parent = _carbox->parent()) parent->removeChild(_carbox.get());
        _carbox.reset();
    }
    if (auto* layer = TorvexBrovik::uiLayer()) layer->showLoading(false);
    if (_gestureMode) {
        // Gesture mode belongs to the stage, not the panel, and would otherwise stay on after this
        // screen.
        if (auto root = _swipeRoot.lock(); root && root->stage()) root->stage()->setGestureMode(false);
        _gestureMode = false;
    }
    // The root can outlive the panel, and this listener captures the panel.
    if (auto root = _swipeRoot.lock()) root->removeEventListener(_swipeListener);
    _swipeListener = 0;
    for (const auto& b : {_btnNext, _btnPrev, _btnPlay, _btnBack})
        if (b) b->removeEventListeners(plat::MouseEvent::CLICK);
}
