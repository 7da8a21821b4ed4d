#pragma once
#include <memory>

#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "util/gui/BitmapButton.h"

// The main menu: the logo slides in, Play opens the course select, and once a day of server
// time a bonus button adds 30 litres of oil.
class PanelMenu : public plat::Sprite {
public:
    static constexpr double DAY_MS = 86'400'000;
    static constexpr double BONUS_LITRES = 30;

    PanelMenu();
    ~PanelMenu() override;

    // More than a day of server time since the last bonus.
    static bool bonusDue(double serverNow, double lastBonus);

    plat::BitmapPtr logo;
    BitmapButtonPtr btnPlay, btnBonus, btnHighScore, btnInfo;

private:
    void showButtons();
    void onBonus();
};
