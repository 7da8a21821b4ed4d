#pragma once
#include <cmath>
#include <memory>
#include <vector>

#include "platform/display/Sprite.h"

namespace plat {
class DisplayRoot;
}
#include "ui/LevelPage.h"
#include "util/gui/BitmapButton.h"

// The course select: pages of three course tiles, paged by a swipe or by dragging sideways;
// Back returns to the main menu, Next opens the vehicle select.
class PanelLevels : public plat::Sprite {
public:
    static constexpr double DRAG_THRESHOLD = 50;
    static constexpr double PAGE_SECONDS = 0.5;
    static constexpr double PAGE_DELAY = 0.1;

    PanelLevels();
    ~PanelLevels() override;

    void nextPage();
    void prevPage();
    // A swipe: towards the left goes on, anything else goes back.
    void onSwipe(double offsetX);
    // The drag's press and release in stage x.
    void onPress(double stageX, bool onButton);
    void onRelease(double stageX);

    int currentPage() const { return _currentPage; }
    bool moving() const { return _moving; }
    const std::vector<LevelPagePtr>& pages() const { return _levelPages; }
    const BitmapButtonPtr& btnBack() const { return _btnBack; }
    const BitmapButtonPtr& btnNext() const { return _btnNext; }

private:
    void movePage(int to, double dir);
    void onNext();
    void detachInput();

    BitmapButtonPtr _btnBack, _btnNext;
    std::vector<LevelPagePtr> _levelPages;
    int _currentPage = 0;
    bool _moving = false;
    double _prevMouseX = NAN;
    std::weak_ptr<plat::DisplayObject> _inputRoot;
    std::weak_ptr<plat::DisplayRoot> _gestureStage; // set while this screen switched gestures on
    uint64_t _downListener = 0, _upListener = 0, _swipeListener = 0, _removedListener = 0;
};
