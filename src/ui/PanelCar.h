#pragma once
#include <memory>

#include "platform/display/Sprite.h"
#include "ui/Box3dCar.h"
#include "util/gui/BitmapButton.h"
#include "util/gui/StdLabel.h"

// The vehicle select, the screen of "car_select": the turntable behind the screen, the
// paint's name at the top, arrows to step through the eight looks (body by body, wrapping
// round), Play to start the run with the look shown and Back to the course select. Every
// look shown becomes the saved look at once.
//
// Opening: a clear loading overlay; 15 frames later the turntable is made; once it has built
// its first look it goes on stage, and 30 frames after that the overlay goes and the controls
// answer. A step slides the turntable out to one side and in from the other.
class PanelCar : public plat::Sprite {
public:
    static constexpr int TURNTABLE_DELAY_FRAMES = 15;
    static constexpr int SHOW_DELAY_FRAMES = 30;
    static constexpr int PLAY_DELAY_FRAMES = 2;
    static constexpr double SLIDE_SECONDS = 0.3;

    PanelCar();
    ~PanelCar() override;

    const BitmapButtonPtr& btnPlay() const { return _btnPlay; }
    const BitmapButtonPtr& btnBack() const { return _btnBack; }
    const BitmapButtonPtr& btnPrev() const { return _btnPrev; }
    const BitmapButtonPtr& btnNext() const { return _btnNext; }
    const std::shared_ptr<Box3dCar>& carbox() const { return _carbox; }
    const StdLabelPtr& caption() const { return _caption; }
    // 0 idle, -1 sliding to the next look, 1 to the previous one.
    int tweening() const { return _tweening; }
    bool enabled() const { return _enabled; }

private:
    void makeTurntable();
    void onTurntableBuilt();
    void showLook();
    void step(int direction);
    void slide(int direction, int geom, int paint);
    void leave(bool play);
    void onSwipe(int offsetX);
    bool idle() const { return _enabled && _tweening == 0 && _carbox; }
    void tearDown();

    BitmapButtonPtr _btnPlay, _btnBack, _btnPrev, _btnNext;
    std::shared_ptr<Box3dCar> _carbox;
    StdLabelPtr _caption;
    int _tweening = 0;
    bool _enabled = false;
    bool _left = false;
    int geomIdx = 0, paintIdx = 0;
    plat::Connection _carboxComplete;
    std::weak_ptr<plat::DisplayObject> _swipeRoot;
    uint64_t _swipeListener = 0;
    bool _hearSwipes = false;
    bool _gestureMode = false;
};
