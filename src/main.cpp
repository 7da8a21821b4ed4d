#include <cstdio>
#include <memory>
#include <string>

#include "platform/core/Application.h"
#include "platform/display/BevelFilter.h"
#include "platform/display/Bitmap.h"
#include "platform/display/GlowFilter.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/hud/HudImage.h"
#include "platform/hud/HudQuad.h"
#include "platform/hud/HudTextField.h"
#include "platform/stage/StageFrame.h"
#include "platform/text/DeviceFonts.h"

namespace {

// A small test card of the drawing layer, shown until the game's screens exist.
plat::ImagePtr checker(int size, uint32_t a, uint32_t b) {
    auto img = std::make_shared<plat::Image>(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) img->setArgb(x, y, ((x / (size / 2)) + (y / (size / 2))) % 2 ? a : b);
    return img;
}

plat::ImagePtr disc(int size, uint32_t rgb) {
    auto img = std::make_shared<plat::Image>(size, size, 0);
    double r = size / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double dx = x + 0.5 - r, dy = y + 0.5 - r;
            double d = dx * dx + dy * dy;
            if (d <= r * r) img->setArgb(x, y, 0xFF000000 | rgb);
            if (d <= r * r * 0.25) img->setArgb(x, y, 0xFFFFFFFF);
        }
    return img;
}

std::shared_ptr<plat::TextField> label(const std::string& text, float size, uint32_t color) {
    auto tf = plat::TextField::create();
    plat::TextFormat f;
    f.font = "_sans";
    f.size = size;
    f.color = color;
    tf->setDefaultTextFormat(f);
    tf->setAutoSize(plat::AutoSize::Left);
    tf->setSelectable(false);
    tf->setText(text);
    return tf;
}

struct TestCard {
    std::shared_ptr<plat::HudLayer> hud;

    void build(plat::StageFrame& frame) {
        double w = frame.width(), h = frame.height();
        frame.setBackgroundColor(0x1E3A5F);

        hud = std::make_shared<plat::HudLayer>(w, h, [&] {
            auto root = plat::HudSprite::create();
            auto band = plat::HudQuad::create(w, 60, 0x2E7D32);
            band->y = h - 60;
            root->addChild(band);
            auto img = plat::HudImage::create(plat::HudTexture::fromImage(disc(96, 0xE53935)));
            img->pivotX = img->pivotY = 48;
            img->x = 80;
            img->y = h - 80;
            img->setScale(1.2);
            root->addChild(img);
            auto tf = plat::HudTextField::create(200, 40, "HUD 00:42", "_sans", 26, 0xFFFFFF, true);
            tf->x = w - 220;
            tf->y = h - 50;
            root->addChild(tf);
            return root;
        });
        frame.setHudLayer(hud);

        auto& stage = *frame.classic();
        auto area = plat::Sprite::create();
        area->graphics().beginBitmapFill(checker(32, 0xFF8D6E63, 0xFFBCAAA4), {}, true, true);
        area->graphics().drawRect(0, 0, w, 70);
        area->graphics().endFill();
        area->setAlpha(0.5);
        stage.addChild(area);

        auto latin = label("Torvex drawing test card", 30, 0xFFFFFF);
        latin->setFilters({plat::GlowFilter::make(0x000000, 1, 2, 2, 9)});
        latin->setX(20);
        latin->setY(16);
        stage.addChild(latin);

        auto chinese = label("每日奖励 +30", 32, 0xFFFFFF);
        chinese->setFilters({plat::GlowFilter::make(0x000000, 1, 2, 2, 9)});
        chinese->setX(20);
        chinese->setY(100);
        stage.addChild(chinese);

        auto panel = plat::Sprite::create();
        panel->graphics().lineStyle(4, 0xFFFF66);
        panel->graphics().beginFill(0xFF99DD, 0.3);
        panel->graphics().drawRoundRect(0, 0, 260, 120, 20);
        panel->graphics().endFill();
        panel->setX(w - 300);
        panel->setY(100);
        auto caption = label("Play", 44, 0xFFDE41);
        caption->setFilters({plat::BevelFilter::make(2, 85, 0xFDE071, 1, 0xBE660E, 1, 10, 10, 2),
                             plat::GlowFilter::make(0x2C1902, 1, 4, 4, 12)});
        caption->setX((260 - caption->width()) / 2);
        caption->setY((120 - caption->height()) / 2);
        panel->addChild(caption);
        stage.addChild(panel);

        // Screens are laid out for 800 pixels of height and scaled to the display.
        auto scaled = label("Scaled label 0.6 - 每日奖励", 40, 0xFFFFFF);
        scaled->setFilters({plat::GlowFilter::make(0x000000, 1, 2, 2, 9)});
        scaled->setScale(0.6);
        scaled->setX(20);
        scaled->setY(160);
        stage.addChild(scaled);

        auto tinted = plat::Bitmap::create(disc(64, 0x1E88E5), true);
        tinted->setX(w / 2 - 32);
        tinted->setY(180);
        plat::ColorTransform ct;
        ct.redMultiplier = ct.greenMultiplier = ct.blueMultiplier = 1.2;
        tinted->setColorTransform(ct);
        stage.addChild(tinted);
    }
};

} // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = plat::Options::parse(argc, argv, &error);
    if (!options) {
        std::fprintf(stderr, "torvex: %s\n%s", error.c_str(), plat::Options::usage("torvex").c_str());
        return 2;
    }
    plat::Application app(*options);
    if (!app.init(&error)) {
        std::fprintf(stderr, "torvex: %s\n", error.c_str());
        return 1;
    }
    plat::DeviceFonts::setAssetsDir(options->resolvedAssetsDir());
    plat::StageFrame frame(app.width(), app.height());
    if (!frame.attach(app, &error)) {
        std::fprintf(stderr, "torvex: %s\n", error.c_str());
        return 1;
    }
    TestCard card;
    card.build(frame);
    return app.run();
}
