#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "util/gui/StdLabel.h"

class RecoverObserver;

// The oil gauge of the classic screens: the tank's fill, the litres, and while the tank is not
// full the time left to the next litre. Every gauge registers the timed oil recovery with the
// publisher's facade while it is on stage.
class OilMeter : public plat::Sprite {
public:
    OilMeter(double oilNow, double oilMax);
    ~OilMeter() override;

    void update(double oilNow, double oilMax);
    void updateWaitTime(const std::string& txt);
    // Stops counting the timed refill (a gauge that will never be shown).
    void leaveRecovery();

    // Inspection (tests, layout).
    const std::shared_ptr<plat::Shape>& oilUI() const { return oilUI_; }
    const StdLabelPtr& oilTF() const { return oilTF_; }
    const StdLabelPtr& waitTimeTF() const { return waitTimeTF_; }
    const StdLabelPtr& increasedTF() const { return increasedTF_; }
    const plat::BitmapPtr& arrowUpBMP() const { return arrowUpBMP_; }
    RecoverObserver* observer() const { return observer_.get(); }
    // The oil's colour, bright against the tank's dark empty glass (the HUD's meter uses it too).
    static constexpr uint32_t OIL_COLOR = 0xF08C14;
    // The fill's share of the tank that a gauge shows: oilNow / oilMax kept within 0..1.
    static double fillRatio(double oilNow, double oilMax);

private:
    void placeLitres(double oilNow);
    void showMax();

    std::shared_ptr<plat::Shape> oilUI_;
    StdLabelPtr oilTF_;
    plat::BitmapPtr bg_;
    StdLabelPtr waitTimeTF_;
    StdLabelPtr increasedTF_;
    plat::BitmapPtr arrowUpBMP_;
    std::unique_ptr<RecoverObserver> observer_;
    uint64_t removedListener_ = 0;
    bool registered_ = false;
};
