#pragma once
#include <memory>

#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "util/gui/BitmapButton.h"
#include "util/gui/StdLabel.h"

class LevelResult;
class MedalData;
class OilMeter;
namespace plat {
class Event;
}

// The result popup of a finished run: the stopwatch, bonus and final times, the medal and the
// course's medal table, the paint the run unlocked, the oil bonus of a new record with the oil
// gauge, and retry, next course or main menu.
class LevelResultPanel : public plat::Sprite {
public:
    static constexpr double WIDTH = 1020, HEIGHT = 570;
    static constexpr int SHOW_DELAY_FRAMES = 5;

    // Credits a new record's oil bonus at once; the medal falls in 5 frames later.
    explicit LevelResultPanel(std::shared_ptr<LevelResult> result);
    ~LevelResultPanel() override;

    // Litres a new best time earns with this medal kind.
    static int recordBonus(const MedalData* medal);
    // The popup will never be shown: its gauge stops counting the timed refill.
    void dropped();

    const BitmapButtonPtr& nextButton() const { return _nextBtn; }
    const BitmapButtonPtr& menuButton() const { return _menuBtn; }
    const BitmapButtonPtr& retryButton() const { return _retryBtn; }
    const plat::BitmapPtr& medal() const { return _medal; }
    const std::string& medalPicture() const { return _medalPicture; }
    const plat::BitmapPtr& unlockCar() const { return _unlockCar; }
    const plat::BitmapPtr& recordIcon() const { return _recordIcon; }
    const StdLabelPtr& oilBonusLabel() const { return _oilBonusTF; }
    const StdLabelPtr& medalTable() const { return _medalTable; }
    const std::shared_ptr<OilMeter>& oilMeter() const { return _oil; }
    const std::string& nextPicture() const { return _nextBtn->getBitmap(); }
    // The three values: stopwatch, bonus, final time.
    std::vector<std::string> timeTexts() const;

private:
    void showMedal();
    void onBtn(plat::Event& e);
    void detach();
    int courseIndex() const;

    BitmapButtonPtr _nextBtn, _menuBtn;
    std::shared_ptr<LevelResult> _levelResult;
    BitmapButtonPtr _retryBtn;
    plat::BitmapPtr _medal, _unlockCar, _recordIcon;
    std::string _medalPicture;
    std::shared_ptr<OilMeter> _oil;
    const MedalData* _md = nullptr;
    StdLabelPtr _oilBonusTF, _medalTable;
    std::vector<StdLabelPtr> _timeValues;
    uint64_t _clickListener = 0;
    bool _acted = false;
};
