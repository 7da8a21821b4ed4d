#pragma once
#include <memory>
#include <string>

#include "platform/display/Sprite.h"
#include "util/gui/BitmapButton.h"

class GameHud;
class LevelData;
namespace plat {
class Event;
}

// The pause popup of a run: back to the course select, the course again, or on with the run.
// Its action goes to the HUD once the popup has slid out.
class PausePanel : public plat::Sprite {
public:
    static constexpr double WIDTH = 869, HEIGHT = 489;

    PausePanel(std::shared_ptr<LevelData> levelData, std::weak_ptr<GameHud> hud);
    ~PausePanel() override;

    const BitmapButtonPtr& menuButton() const { return _menu; }
    const BitmapButtonPtr& restartButton() const { return _restart; }
    const BitmapButtonPtr& resumeButton() const { return _resume; }

protected:
    // The background, the logo and the close button; the subclass adds its own controls.
    explicit PausePanel(std::weak_ptr<GameHud> hud);
    void makeFrame();
    void finish();
    // Closes the popup and hands the action to the HUD after the slide.
    void closeWith(const std::string& action);
    virtual void onBtn(plat::Event& e);

    BitmapButtonPtr _menu, _restart, _resume;
    std::shared_ptr<LevelData> _levelData;
    std::weak_ptr<GameHud> _hud;

private:
    void makeGUI();
    uint64_t _clickListener = 0;
};
