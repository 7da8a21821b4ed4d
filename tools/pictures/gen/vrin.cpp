// The publisher's pictures: the alert box and its buttons, the loading screen and its two
// captions, the carrier splash, the about box, the list frames with their captions and close
// button, the more-games templates and two flags. They live in their own folder beside
// gfx.zip because the publisher's start-up shows them before the game has loaded.
#include "Canvas.h"
#include "Draw.h"
#include "GenMain.h"

#include <cmath>

using namespace art;

namespace {


// The panel of the publisher's dialogs: the house panel's blues with a lighter title band.
void panel(const std::string& path, int W, int H, double titleBand) {
    Canvas c(W, H, true);
    cairo_t* cr = c.cr();
    roundRect(cr, 6, 10, W - 8, H - 12, 30);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    roundRect(cr, 2, 2, W - 10, H - 12, 30);
    c.setSource(kEdge);
    cairo_fill(cr);
    roundRect(cr, 8, 8, W - 22, H - 24, 25);
    setLinear(cr, 0, 8, 0, H - 16, hex(0x3d6f9e), hex(0x1a3050));
    cairo_fill(cr);
    roundRect(cr, 18, 18, W - 42, H - 44, 18);
    setLinear(cr, 0, 18, 0, H - 26, hex(0x24466c), hex(0x142640));
    cairo_fill(cr);
    if (titleBand > 0) {
        roundRect(cr, 26, 24, W - 58, titleBand, 14);
        setLinear(cr, 0, 24, 0, 24 + titleBand, {1, 1, 1, 0.16}, {1, 1, 1, 0.02});
        cairo_fill(cr);
    }
    roundRect(cr, 18, 18, W - 42, H - 44, 18);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    c.save(path);
}

void pill(const std::string& path, int w, int h, const Rgba& base) {
    Canvas c(w, h, true);
    buttonBase(c.cr(), 3, 3, w - 6, h - 6, (h - 6) / 2.0, base);
    c.save(path);
}

void closeButton(const std::string& path) {
    Canvas c(64, 64, true);
    cairo_t* cr = c.cr();
    buttonBase(cr, 3, 3, 58, 58, 29, hex(0xc8402f));
    pathCross(cr, 31, 30, 24);
    paintIcon(cr, 3);
    c.save(path);
}

// The loading screen's emblem behind its wheel: a soft halo and the ground the wheel turns on
// (a thin line fading out at both ends, nothing that reads as a bar to fill).
void preloader(const std::string& path) {
    const int W = 360, H = 220;
    Canvas c(W, H, true);
    cairo_t* cr = c.cr();
    const double cx = W / 2.0, cy = 104;
    setRadial(cr, cx, cy, 10, 110, {0.24, 0.44, 0.62, 0.55}, {0.24, 0.44, 0.62, 0});
    cairo_arc(cr, cx, cy, 110, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_t* ground = cairo_pattern_create_linear(40, 0, W - 40, 0);
    cairo_pattern_add_color_stop_rgba(ground, 0, 0.42, 0.46, 0.54, 0);
    cairo_pattern_add_color_stop_rgba(ground, 0.5, 0.62, 0.68, 0.78, 0.9);
    cairo_pattern_add_color_stop_rgba(ground, 1, 0.42, 0.46, 0.54, 0);
    cairo_set_source(cr, ground);
    cairo_rectangle(cr, 40, 186, W - 80, 3);
    cairo_fill(cr);
    cairo_pattern_destroy(ground);
    c.save(path);
}

// The loading screen's wheel, turned by the clip: tyre, hub, six spokes and a yellow stripe
// on the tyre that shows the turn.
void preloaderWheel(const std::string& path) {
    const int S = 180;
    Canvas c(S, S, true);
    cairo_t* cr = c.cr();
    const double cx = S / 2.0, cy = S / 2.0;
    pathRing(cr, cx, cy, 56, 80);
    paintIcon(cr, 5, hex(0x2b2f36), kEdge);
    pathArcBand(cr, cx, cy, 68, 8, -2.2, -1.0);
    paintIcon(cr, 2, hex(0xffde41), kEdge);
    pathRing(cr, cx, cy, 24, 40);
    paintIcon(cr, 4, hex(0xc2cad2), kEdge);
    for (int i = 0; i < 6; ++i) {
        const double a = i * M_PI / 3;
        pathRoundBar(cr, cx + 40 * std::cos(a), cy + 40 * std::sin(a), cx + 56 * std::cos(a), cy + 56 * std::sin(a), 8);
    }
    paintIcon(cr, 3, hex(0xc2cad2), kEdge);
    c.save(path);
}

// A soft glint that the clip sweeps across the wheel: clear at its edges and its ends.
void preloaderSheen(const std::string& path) {
    const int W = 56, H = 176;
    Canvas c(W, H, true);
    cairo_t* cr = c.cr();
    for (int y = 0; y < H; ++y) {
        const double v = std::sin(M_PI * (y + 0.5) / H); // fades towards both ends
        cairo_pattern_t* band = cairo_pattern_create_linear(0, 0, W, 0);
        cairo_pattern_add_color_stop_rgba(band, 0, 1, 1, 1, 0);
        cairo_pattern_add_color_stop_rgba(band, 0.5, 1, 1, 1, 0.55 * v);
        cairo_pattern_add_color_stop_rgba(band, 1, 1, 1, 1, 0);
        cairo_set_source(cr, band);
        cairo_rectangle(cr, 0, y, W, 1);
        cairo_fill(cr);
        cairo_pattern_destroy(band);
    }
    c.save(path);
}

// A caption on a transparent ground, centred.
void caption(const std::string& path, int W, int H, const std::string& text, double size, Face face) {
    Canvas c(W, H, true);
    outlinedText(c.cr(), text, W / 2.0, H / 2.0, size, face, hex(0xffffff), kEdge, 5);
    c.save(path);
}

// The carrier's splash: its name over a deep band of colour.
void ctcLogo(const std::string& path) {
    const int W = 800, H = 480;
    Canvas c(W, H, false);
    cairo_t* cr = c.cr();
    setLinear(cr, 0, 0, 0, H, hex(0x0f4c8a), hex(0x082a4e));
    cairo_paint(cr);
    cairo_arc(cr, W / 2.0, 190, 80, 0, 2 * M_PI);
    setLinear(cr, 0, 110, 0, 270, hex(0x49a6ff), hex(0x1565c0));
    cairo_fill(cr);
    pathArcBand(cr, W / 2.0, 190, 56, 14, -2.6, 0.9);
    paintIcon(cr, 4);
    outlinedText(cr, "CTC", W / 2.0, 335, 56, Face::Bold, hex(0xffffff), kEdge, 6);
    outlinedText(cr, "运营商游戏平台", W / 2.0, 400, 30, Face::Cjk, hex(0xbfe0ff), kEdge, 4);
    c.save(path);
}

// The more-games content: a sunken tray with a framed well for every slot.
void topGames(const std::string& path, bool landscape) {
    const int W = landscape ? 726 : 426, H = landscape ? 370 : 670;
    const int cols = landscape ? 3 : 2, rows = landscape ? 2 : 3;
    const double sw = landscape ? 226 : 205, sh = landscape ? 175 : 215;
    Canvas c(W, H, true);
    cairo_t* cr = c.cr();
    roundRect(cr, 0, 0, W, H, 16);
    cairo_set_source_rgba(cr, 0.03, 0.06, 0.12, 0.55);
    cairo_fill(cr);
    const double gx = (W - cols * sw) / (cols + 1), gy = (H - rows * sh) / (rows + 1);
    for (int r = 0; r < rows; ++r)
        for (int k = 0; k < cols; ++k) {
            const double x = gx + k * (sw + gx), y = gy + r * (sh + gy);
            roundRect(cr, x, y, sw, sh, 12);
            setLinear(cr, 0, y, 0, y + sh, hex(0x2d5680), hex(0x1b3656));
            cairo_fill(cr);
            roundRect(cr, x, y, sw, sh, 12);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
    c.save(path);
}

void flagCN(const std::string& path) {
    Canvas c(60, 40, false);
    cairo_t* cr = c.cr();
    c.setSource(hex(0xde2910));
    cairo_paint(cr);
    pathStar(cr, 10, 10, 6, 2.4, 5);
    for (auto [x, y] : {std::pair{20.0, 4.0}, {24.0, 8.0}, {24.0, 14.0}, {20.0, 18.0}}) pathStar(cr, x, y, 2, 0.8, 5);
    c.setSource(hex(0xffde00));
    cairo_fill(cr);
    c.save(path);
}

void flagUS(const std::string& path) {
    Canvas c(60, 40, false);
    cairo_t* cr = c.cr();
    for (int i = 0; i < 13; ++i) {
        c.setSource(i % 2 ? hex(0xffffff) : hex(0xb22234));
        cairo_rectangle(cr, 0, i * 40.0 / 13, 60, 40.0 / 13 + 0.5);
        cairo_fill(cr);
    }
    c.setSource(hex(0x3c3b6e));
    cairo_rectangle(cr, 0, 0, 26, 40.0 * 7 / 13);
    cairo_fill(cr);
    c.save(path);
}

} // namespace

int main(int argc, char** argv) {
    return runGenerators(argc, argv, {
        {"alert_box", [](const std::string& p) { panel(p, 600, 340, 58); }},
        {"alert_button_ok", [](const std::string& p) { pill(p, 230, 76, hex(0x3fa34d)); }},
        {"alert_button_cancel", [](const std::string& p) { pill(p, 230, 76, hex(0x7a8593)); }},
        {"preloader", preloader},
        {"preloader_wheel", preloaderWheel},
        {"preloader_sheen", preloaderSheen},
        {"loading_caption_en", [](const std::string& p) { caption(p, 360, 80, "Loading...", 36, Face::Bold); }},
        {"loading_caption_cn", [](const std::string& p) { caption(p, 360, 80, "正在加载…", 38, Face::Cjk); }},
        {"ctc_logo", ctcLogo},
        {"about_box", [](const std::string& p) { panel(p, 500, 340, 0); }},
        {"frame_landscape", [](const std::string& p) { panel(p, 800, 490, 62); }},
        {"frame_portrait", [](const std::string& p) { panel(p, 500, 790, 62); }},
        {"frame_close", closeButton},
        {"caption_board_en", [](const std::string& p) { caption(p, 300, 60, "Leaderboard", 34, Face::Bold); }},
        {"caption_board_cn", [](const std::string& p) { caption(p, 300, 60, "排行榜", 36, Face::Cjk); }},
        {"caption_more_en", [](const std::string& p) { caption(p, 300, 60, "More Games", 34, Face::Bold); }},
        {"caption_more_cn", [](const std::string& p) { caption(p, 300, 60, "更多游戏", 36, Face::Cjk); }},
        {"topgame_l", [](const std::string& p) { topGames(p, true); }},
        {"topgame_p", [](const std::string& p) { topGames(p, false); }},
        {"flag_CN", flagCN},
        {"flag_US", flagUS},
    });
}
