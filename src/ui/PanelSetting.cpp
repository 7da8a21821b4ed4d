/*
 * Builds the settings popup in a fixed unscaled layout, 869 wide, and answers its buttons through
 * one click listener on the popup. aboutText() is asked first, since the text it picks also
 * decides the popup's height and where the label starts. A switch changes the picture, the audio
 * and the stored profile in one go.
 */
#include "ui/PanelSetting.h"

#include "AudioHub.h"
#include "Persistent.h"
#include "TorvexBrovik.h"
#include "UILayer.h"
#include "cn/Quenzel/Vrin.h"
#include "platform/display/MouseEvent.h"
#include "util/communication/AssetsZipDispenser.h"
#include "util/data/PlayerProfile.h"

namespace {
// Contact details of the about texts.
const std::string GAME_TITLE = "3D岚渊驰骋";
const std::string PUBLISHER_MAIL = "support@quenzel-games.cn";
const std::string DEVELOPER = "柯尔瓦尼互动娱乐有限公司";
const std::string DEVELOPER_PHONE = "400-820-5517";
const std::string DEVELOPER_MAIL = "service@kolvani.cn";

void storeSwitch(const std::string& key, bool on) {
    if (!Persistent::isOpen()) return;
    // The keys say muted while on means audible, so the value is inverted: switching sound on
    // stores f under sound_muted.
    Persistent::getPlayerProfile().setValue(key, on ? "f" : "t");
    // Kept at once: the choice must survive the app being closed right after.
    Persistent::saveConfig();
}
} // namespace

std::string PanelSetting::aboutText(bool ios, const std::string& gateway, double* top, bool* tall) {
    if (top) *top = 120;
    if (tall) *tall = false;
    // iOS returns before the gateway is looked at, so the tall layout never applies there.
    if (ios) return "About\n" + GAME_TITLE + "1.0.2\n" + PUBLISHER_MAIL;
    std::string text = "关于\n" + GAME_TITLE + "1.0.0\n开发商：" + DEVELOPER + "\n客服电话：" + DEVELOPER_PHONE +
                       "\n客服邮箱：" + DEVELOPER_MAIL;
    if (gateway == "CTC") {
        if (top) *top = 160;
        // The disclaimer adds lines, so the popup grows from 489 to 570 and the text starts at
        // 160.
        if (tall) *tall = true;
        text += "\n免责声明：本游戏版权归柯尔瓦尼互动\n娱乐有限公司所有，游戏中的文字、图片等内容\n均为游戏版权所有者的个人态度或立场，"
                "\n运营商商店对此不承担任何法律责任。";
    }
    return text;
}

PanelSetting::PanelSetting() {
    double top = 120;
    bool tall = false;
    const auto& gateway = Vrin::activeGateway();
    const std::string about = aboutText(Vrin::IsIOS(), gateway.value_or(""), &top, &tall);

    const double pw = 869, ph = tall ? 570 : 489;
    bg = AssetsZipDispenser::getBitmap("commonPanel");
    if (bg->bitmapData()) {
        bg->setWidth(pw);
        bg->setHeight(ph);
    }
    bg->setAlpha(0.8);
    addChild(bg);
    // The popup has its size even when the picture is missing.
    graphics().beginFill(0x000000, 0);
    graphics().drawRect(0, 0, pw, ph);
    graphics().endFill();
    clickListener_ = addEventListener(plat::MouseEvent::CLICK, [this](plat::Event& e) { onClick(e); });

    btnSound = BitmapButton::create("btnSoundOn");
    btnMusic = BitmapButton::create("btnMusicOn");
    btnAbout = BitmapButton::create("btnAbout");
    const double gap = 40;
    const double column = btnSound->height() + btnMusic->height() + btnAbout->height() + 2 * gap;
    // Three buttons 80 high make a column of 320 with the gaps; in a height of 489 they start at
    // 84.5, 204.5 and 324.5.
    double y = (ph - column) / 2;
    for (auto& b : {btnSound, btnMusic, btnAbout}) {
        b->setX((pw - b->width()) / 2);
        b->setY(y);
        y += b->height() + gap;
        addChild(b);
    }
    btnBack = BitmapButton::create("btnClose");
    btnBack->setX(pw - btnBack->width() - 15);
    btnBack->setY(15);
    addChild(btnBack);

    aboutTxt = StdLabel::create(about, "", 35);
    aboutTxt->setMultiline(true);
    aboutTxt->setVisible(false);
    aboutTxt->setX(80);
    aboutTxt->setY(top);
    addChild(aboutTxt);

    // All positions above are in unscaled units; the popup is scaled as a whole.
    setScale(TorvexBrovik::scaleRatio());

    // Both switches are created with their on picture and corrected here to the real state.
    btnMusic->setBitmap(AudioHub::musicEnabled() ? "btnMusicOn" : "btnMusicOff");
    btnSound->setBitmap(AudioHub::soundEnabled() ? "btnSoundOn" : "btnSoundOff");
}

void PanelSetting::onClick(plat::Event& e) {
    auto* target = e.targetAs<BitmapButton>();
    // Clicks on the backdrop or the text end here.
    if (!target) return;
    if (target == btnMusic.get()) {
        const bool on = !AudioHub::musicEnabled();
        btnMusic->setBitmap(on ? "btnMusicOn" : "btnMusicOff");
        AudioHub::setMusicEnabled(on);
        storeSwitch("music_muted", on);
    } else if (target == btnSound.get()) {
        const bool on = !AudioHub::soundEnabled();
        btnSound->setBitmap(on ? "btnSoundOn" : "btnSoundOff");
        AudioHub::setSoundEnabled(on);
        storeSwitch("sound_muted", on);
    } else if (target == btnAbout.get()) {
        aboutTxt->setVisible(true);
        btnSound->setVisible(false);
        btnMusic->setVisible(false);
        btnAbout->setVisible(false);
    } else if (target == btnBack.get()) {
        // Taken off before closing, so a further click while the popup goes cannot ask for another
        // popClose().
        removeEventListener(clickListener_);
        if (auto* layer = TorvexBrovik::uiLayer()) layer->popClose();
    }
}
