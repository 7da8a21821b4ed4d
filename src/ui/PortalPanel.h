#pragma once
#include "ui/PausePanel.h"

// The popup after a portal pickup: on to the hidden course, or on with the run.
class PortalPanel : public PausePanel {
public:
    explicit PortalPanel(std::weak_ptr<GameHud> hud);

    const BitmapButtonPtr& secretLevelButton() const { return _secretLevel; }

protected:
    void onBtn(plat::Event& e) override;

private:
    void makeGUI();
    BitmapButtonPtr _secretLevel;
};
