#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Signal.h"
#include "platform/display/Sprite.h"

class BitmapButton;
class OilMeter;
class LoadingSymbol;

// The host of the classic screens: the panel of the current state, the settings button and
// the oil gauge above it, the loading overlay, and at most one popup at a time on a dimmed
// sheet that slides in from the top.
class UILayer : public plat::Sprite {
public:
    static constexpr double SLIDE_SECONDS = 0.5;

    UILayer();
    ~UILayer() override;
    static std::shared_ptr<UILayer> create() { return std::make_shared<UILayer>(); }

    // Replaces the current panel by the one of the current state.
    void update();

    void showLoading(bool show, bool progressbar = true, bool transparent = true);
    void setLoadingProgress(const std::string& text, double ratio);

    // Shows the popup unless a sheet already exists (then it is dropped). mute: sound and
    // music are off while it is up.
    void popUp(std::shared_ptr<plat::DisplayObject> popup, bool mute = true);
    // Slides the sheet out; onClose runs once it is gone. Without a sheet nothing happens.
    void popClose(std::function<void()> onClose = {});
    // Takes the sheet away at once when it shows this popup (its screen is gone).
    void removePopup(const plat::DisplayObject* popup);
    // A sheet exists and its popup muted sound.
    bool popup() const;

    const std::shared_ptr<plat::DisplayObject>& panel() const { return panel_; }
    const std::shared_ptr<BitmapButton>& settingButton() const { return settingBtn_; }
    const std::shared_ptr<OilMeter>& oilMeter() const { return oilMeter_; }
    const std::shared_ptr<LoadingSymbol>& loading() const { return loading_; }
    const std::shared_ptr<plat::Sprite>& popupScreen() const { return popupScreen_; }

private:
    std::shared_ptr<plat::DisplayObject> makePanel(const std::string& state);
    void onSettings();
    // The sheet's dim over the whole window.
    void drawDim();

    std::shared_ptr<plat::DisplayObject> panel_;
    std::shared_ptr<BitmapButton> settingBtn_;
    std::shared_ptr<OilMeter> oilMeter_;
    std::shared_ptr<LoadingSymbol> loading_;
    std::shared_ptr<plat::Sprite> popupScreen_;
    bool muteSound_ = false;
    plat::Connection viewConn_; // the window's size while a sheet is up
};
