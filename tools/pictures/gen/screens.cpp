// Pictures of the menus and popups: the panel, the logo, every button, medals, the loading bar,
// the band background and the vehicle-select backdrop.
#include "Canvas.h"
#include "Draw.h"
#include "GenMain.h"
#include "Logo.h"
#include "Noise.h"
#include "TexKit.h"

#include <cmath>
#include <functional>

using namespace art;

namespace {

using Icon = std::function<void(cairo_t*, double, double)>;

// Draws the menu and popup pictures, each on a fresh Canvas that is saved to the path handed in.
// Buttons are made in two steps: buttonBase lays the coloured body, then an Icon adds its outline
// to the current path and paintIcon paints that path. An Icon therefore only builds a path around
// the centre it is given and never fills it, and an empty one leaves the body plain. pill is the
// same button at one fixed size, while the panel, medals, loading bar and backdrops have painters
// of their own. main defines the shared colours and icons and maps picture names to painters for
// runGenerators.
void button(const std::string& path, int w, int h, double radius, const Rgba& base, const Icon& icon,
            double outline = 5) {
    Canvas c(w, h, true);
    cairo_t* cr = c.cr();
    buttonBase(cr, 3, 3, w - 6, h - 6, radius, base);
    if (icon) {
        icon(cr, (w - 6) / 2.0 + 2, (h - 6) / 2.0 - 1);
        paintIcon(cr, outline);
    }
    c.save(path);
}

// Stretched to several sizes: only smooth gradients and a border whose corners stay small.
void commonPanel(const std::string& path) {
    const int W = 869, H = 489;
    Canvas c(W, H, true);
    cairo_t* cr = c.cr();
    panelFrame(cr, W, H, 34);
    // Margins are 22 at the left and top but 28 at the right and 30 at the bottom. The gradient
    // below ends at H - 30, the field's lower edge, so the two must change together.
    roundRect(cr, 22, 22, W - 50, H - 52, 20);
    setLinear(cr, 0, 22, 0, H - 30, hex(0x24466c), hex(0x142640));
    cairo_fill(cr);
    // The fill above cleared the path, so it is built again for the rim.
    roundRect(cr, 22, 22, W - 50, H - 52, 20);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Set 8 pixels in from the field's left and right edges. The gradient fades out at y = 138,
    // the gloss's own lower edge, so no seam shows.
    roundRect(cr, 30, 28, W - 66, 110, 16);
    setLinear(cr, 0, 28, 0, 138, {1, 1, 1, 0.14}, {1, 1, 1, 0});
    cairo_fill(cr);
    c.save(path);
}

// Sized to share the popups' upper left with their buttons.
void logo(const std::string& path) {
    Canvas c(480, 189, true);
    // Written with decimals because whole numbers would divide to 0; the scale is about 0.857.
    paintLogo(c.cr(), 0, 0, 480.0 / 560.0);
    c.save(path);
}

// 80 pixels: drawn at its own size in a course tile's corner and in the result popup.
void medal(const std::string& path, const Rgba& metal, bool none) {
    const int S = 80;
    Canvas c(S, S, true);
    cairo_t* cr = c.cr();
    // Everything below is laid out on a 96-unit grid and shrunk to 80 pixels, line widths
    // included: the ribbon's 3-unit edge comes out at 2.5 pixels. Change S alone to resize the
    // medal.
    cairo_scale(cr, S / 96.0, S / 96.0);
    if (!none) { // ribbon
        // The two strips mirror each other, the left red and the right blue. The right one is
        // drawn last and lies on top where they cross. Their lower ends at y = 40 are hidden by
        // the disc, so the ribbon must come first.
        for (int s : {-1, 1}) {
            cairo_move_to(cr, 48 + s * 6, 40);
            cairo_line_to(cr, 48 + s * 30, 4);
            cairo_line_to(cr, 48 + s * 14, 4);
            cairo_line_to(cr, 48 - s * 8, 40);
            cairo_close_path(cr);
            cairo_set_source_rgb(cr, s < 0 ? 0.85 : 0.15, 0.2, s < 0 ? 0.2 : 0.75);
            cairo_fill_preserve(cr);
            cairo_set_source_rgba(cr, kEdge.r, kEdge.g, kEdge.b, 1);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
    }
    double cx = 48, cy = 58, r = 33;
    // A dark disc 4 units larger than the coloured one leaves a rim. For the empty medal both are
    // translucent, so the dark one also shows through the middle.
    cairo_arc(cr, cx, cy, r + 4, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, kEdge.r, kEdge.g, kEdge.b, none ? 0.5 : 1);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    if (none)
        cairo_set_source_rgba(cr, 0.6, 0.65, 0.7, 0.45);
    else
        setLinear(cr, 0, cy - r, 0, cy + r, shade(metal, 1.35), shade(metal, 0.7));
    cairo_fill(cr);
    // A thin band between radii 25 and 28, just inside the disc's edge.
    pathRing(cr, cx, cy, r - 8, r - 5);
    cairo_set_source_rgba(cr, 1, 1, 1, none ? 0.25 : 0.45);
    cairo_fill(cr);
    // Both branches below paint this one star: a faint flat fill for the empty medal, or light
    // metal with a dark edge of the same hue.
    pathStar(cr, cx, cy + 1, 17, 0.45, 5);
    if (none) {
        cairo_set_source_rgba(cr, 1, 1, 1, 0.3);
        cairo_fill(cr);
    } else {
        paintIcon(cr, 2, shade(metal, 1.5), shade(metal, 0.45));
    }
    c.save(path);
}

void iconRecord(const std::string& path) {
    Canvas c(170, 70, true);
    cairo_t* cr = c.cr();
    // A radius of 29 is half the height of 58, so the ends are half circles.
    roundRect(cr, 4, 6, 162, 58, 29);
    setLinear(cr, 0, 6, 0, 64, hex(0xff5a5a), hex(0xc01c2a));
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, kEdge.r, kEdge.g, kEdge.b, 1);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    pathStar(cr, 36, 35, 20, 0.45, 5);
    paintIcon(cr, 2, hex(0xffe14a));
    // The wording is part of the picture, and it needs the Cjk face for its characters.
    outlinedText(cr, "新纪录", 104, 35, 32, Face::Cjk, hex(0xffffff), kEdge, 3);
    c.save(path);
}

void oilIcon(const std::string& path) {
    const int W = 200, H = 112;
    Canvas c(W, H, true);
    cairo_t* cr = c.cr();
    buttonBase(cr, 3, 3, W - 6, H - 6, 28, hex(0x7a3d12));
    for (int s : {-1, 1}) { // an oil drop either side of the caption
        // The drops are centred at x = 22 and 178 and about 13 wide to each side, which keeps the
        // middle free from roughly 35 to 165. The caption itself is not drawn here.
        double x = W / 2.0 + s * 78, y = 46;
        cairo_move_to(cr, x, y - 22);
        cairo_curve_to(cr, x - 18, y, x - 16, y + 18, x, y + 18);
        cairo_curve_to(cr, x + 16, y + 18, x + 18, y, x, y - 22);
        // Painted inside the loop, once for each drop.
        paintIcon(cr, 3, hex(0x2a2420), hex(0xffde41));
    }
    c.save(path);
}

// One size for all, so the on and off pictures of a switch can replace each other without a shift.
void pill(const std::string& path, const Rgba& base, const Icon& icon) { button(path, 260, 100, 50, base, icon); }

void loadingBar(const std::string& path, int phase) {
    const int W = 320, H = 44;
    Canvas c(W, H, true);
    cairo_t* cr = c.cr();
    roundRect(cr, 2, 2, W - 4, H - 4, 20);
    cairo_set_source_rgba(cr, 0.05, 0.07, 0.1, 0.85);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    for (int i = 0; i < 10; ++i) {
        // The two phases are exact opposites: phase 0 lights slots 0, 2, 4, 6 and 8, phase 1 the
        // others. Shown in turn they make the bar seem to move. Any other phase lights nothing.
        bool lit = (i % 2) == phase;
        // The last slot starts at 279.5 and ends at 303.5, inside the bar's right end. A change to
        // the pitch or the count has to keep that fit.
        double x = 14 + i * 29.5;
        cairo_move_to(cr, x + 8, 10);
        cairo_line_to(cr, x + 24, 10);
        cairo_line_to(cr, x + 16, 34);
        cairo_line_to(cr, x, 34);
        cairo_close_path(cr);
        if (lit)
            setLinear(cr, 0, 10, 0, 34, hex(0xffe14a), hex(0xff8a1a));
        else
            cairo_set_source_rgba(cr, 1, 1, 1, 0.16);
        cairo_fill(cr);
    }
    c.save(path);
}

// Tiles seamlessly: diagonal stripes whose period divides the tile.
void commonBg(const std::string& path) {
    const int S = 128;
    Canvas c(S, S, false);
    // A fixed seed, so the grain does not change from run to run.
    Noise n(801);
    c.shadePixels([&](int x, int y) {
        // Soft-edged stripes plus faint grain; both repeat every 128 pixels.
        double d = std::fmod(double(x + y), 32.0);
        // Tripling the sine before the clamp flattens its crests into plain bands and leaves soft
        // edges about 3.5 pixels wide. A step of 128 in x or y is four whole periods of 32, so
        // opposite edges meet.
        double light = 0.5 + 0.5 * std::clamp(std::sin(2 * M_PI * d / 32.0) * 3.0, -1.0, 1.0);
        Rgba base = hex(0x1b2f4a);
        Rgba c = mix(base, shade(base, 1.14), light);
        // A noise value of 0.5 leaves the colour as it is; lower darkens and higher lightens. This
        // c is the colour and hides the canvas of the same name.
        return shade(c, 0.96 + 0.08 * n.fbm(x / double(S), y / double(S), 8, 3));
    });
    c.save(path);
}

void largeArrow(const std::string& path) {
    const int W = 130, H = 210;
    Canvas c(W, H, true);
    cairo_t* cr = c.cr();
    // The outline is needed twice, for the shadow and for the arrow, and the shadow's fill clears
    // the path, so the lambda starts it afresh each time.
    auto shape = [&]() {
        cairo_new_path(cr);
        cairo_move_to(cr, 14, 14);
        cairo_line_to(cr, 64, 14);
        cairo_line_to(cr, 118, 105);
        cairo_line_to(cr, 64, 196);
        cairo_line_to(cr, 14, 196);
        cairo_line_to(cr, 66, 105);
        cairo_close_path(cr);
    };
    // Save and restore confine the shift to the shadow.
    cairo_save(cr);
    cairo_translate(cr, 3, 6);
    shape();
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_fill(cr);
    cairo_restore(cr);
    shape();
    cairo_set_source_rgba(cr, kEdge.r, kEdge.g, kEdge.b, 1);
    cairo_set_line_width(cr, 10);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Stroked before the fill, which then covers the inner half, so 5 of the 10 pixels show as an
    // edge. The preserved path is what the fill uses.
    cairo_stroke_preserve(cr);
    setLinear(cr, 0, 14, 0, 196, hex(0xffe14a), hex(0xf07f12));
    cairo_fill(cr);
    // The highlight stops at y = 100, just above the tip's height of 105, so only the upper arm
    // shines.
    cairo_move_to(cr, 22, 20);
    cairo_line_to(cr, 60, 20);
    cairo_line_to(cr, 106, 100);
    cairo_line_to(cr, 76, 100);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill(cr);
    c.save(path);
}

// The turntable's backdrop: a studio with a spotlight and a gridded floor.
void carStage(const std::string& path) {
    const int W = 1024, H = 512;
    Canvas c(W, H, false);
    cairo_t* cr = c.cr();
    setLinear(cr, 0, 0, 0, H, hex(0x1a2a4a), hex(0x0a1020));
    cairo_paint(cr);
    // The glow ends in the backdrop's own top colour at zero alpha, so it melts away without a
    // ring. It is painted before the floor, which covers its lower part.
    setRadial(cr, W / 2.0, H * 0.45, 20, H * 0.8, hex(0x4a7ac0, 0.9), hex(0x1a2a4a, 0));
    cairo_paint(cr);
    double hz = H * 0.62;
    setLinear(cr, 0, hz, 0, H, hex(0x26304a), hex(0x0c101c));
    cairo_rectangle(cr, 0, hz, W, H - hz);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 0.5, 0.7, 1, 0.18);
    cairo_set_line_width(cr, 2);
    for (int i = -16; i <= 16; ++i) {
        // Lines stand 20 apart at the horizon and 140 apart at the bottom, so they seem to spread
        // from one point above the horizon. The outer ones leave the canvas and are cut off.
        cairo_move_to(cr, W / 2.0 + i * 20, hz);
        cairo_line_to(cr, W / 2.0 + i * 140, H);
    }
    for (int k = 0; k < 7; ++k) {
        // The power above 1 crowds the cross lines towards the horizon, as distance would. The
        // floor is about 195 deep, so k = 1 lies some 8 pixels below the horizon and k = 5 about
        // 140.
        double y = hz + (H - hz) * std::pow(k / 6.0, 1.8);
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, W, y);
    }
    // One stroke for the whole grid, so crossings are no brighter than the lines; separate strokes
    // would add up there.
    cairo_stroke(cr);
    for (int i = 0; i < 7; ++i) { // light beams from above
        double x = W * (0.12 + i * 0.127);
        cairo_move_to(cr, x - 10, 0);
        cairo_line_to(cr, x + 10, 0);
        // The beams lean inwards: at the horizon each keeps only 0.3 of its distance from the
        // centre and widens from 20 to 120 pixels. The first starts at about x = 123 and lands
        // around 395.
        cairo_line_to(cr, W / 2.0 + (x - W / 2.0) * 0.3 + 60, hz);
        cairo_line_to(cr, W / 2.0 + (x - W / 2.0) * 0.3 - 60, hz);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 0.7, 0.85, 1, 0.05);
        // Filled one by one, so overlapping beams build up light in the middle.
        cairo_fill(cr);
    }
    c.save(path);
}

void arrowUp(const std::string& path) {
    Canvas c(64, 80, true);
    cairo_t* cr = c.cr();
    // With y pointing down, a quarter turn to the negative side points up; angle 0 points right.
    pathArrow(cr, 32, 40, 64, -M_PI / 2);
    paintIcon(cr, 4, hex(0x5ee03a));
    c.save(path);
}

} // namespace

int main(int argc, char** argv) {
    const Rgba green = hex(0x3cc24a), red = hex(0xe2483a), blue = hex(0x2f8fe0), grey = hex(0x7a8796),
               orange = hex(0xf39a1e), purple = hex(0x8a4fd8), gold = hex(0xe8b21c);
    Icon play = [](cairo_t* cr, double x, double y) { pathPlay(cr, x, y, 60); };
    Icon restart = [](cairo_t* cr, double x, double y) { pathCurvedArrow(cr, x, y, 30, 13, -1.1, 4.0); };
    // The triangle and the bar go into one path, so they share one fill and outline. The triangle
    // moves left to make room for the bar.
    Icon next = [](cairo_t* cr, double x, double y) {
        pathPlay(cr, x - 8, y, 50);
        roundRect(cr, x + 16, y - 25, 12, 50, 3);
    };
    // The star's radius of 14 is less than the ring's inner 18, so a gap stays between them.
    Icon portal = [](cairo_t* cr, double x, double y) {
        pathRing(cr, x, y, 18, 30);
        pathStar(cr, x, y, 14, 0.45, 5);
    };
    Icon cross = [](cairo_t* cr, double x, double y) { pathCross(cr, x, y, 40); };
    Icon gear = [](cairo_t* cr, double x, double y) { pathGear(cr, x, y, 56); };
    Icon info = [](cairo_t* cr, double x, double y) { pathGlyph(cr, "i", x, y, 56, Face::Bold); };
    Icon question = [](cairo_t* cr, double x, double y) { pathGlyph(cr, "?", x, y, 72, Face::Bold); };
    // Traced as one closed outline: down the right side of the cup, along the foot, and back up
    // the left. The points mirror about x and run from y - 24 to y + 24, so the cup sits centred.
    Icon trophy = [](cairo_t* cr, double x, double y) {
        cairo_move_to(cr, x - 22, y - 24);
        cairo_line_to(cr, x + 22, y - 24);
        cairo_curve_to(cr, x + 22, y + 2, x + 8, y + 8, x + 4, y + 10);
        cairo_line_to(cr, x + 4, y + 18);
        cairo_line_to(cr, x + 14, y + 24);
        cairo_line_to(cr, x - 14, y + 24);
        cairo_line_to(cr, x - 4, y + 18);
        cairo_line_to(cr, x - 4, y + 10);
        cairo_curve_to(cr, x - 8, y + 8, x - 22, y + 2, x - 22, y - 24);
        cairo_close_path(cr);
    };
    Icon left = [](cairo_t* cr, double x, double y) { pathArrow(cr, x, y, 52, M_PI); };
    Icon right = [](cairo_t* cr, double x, double y) { pathArrow(cr, x, y, 58, 0); };
    Icon soundOn = [](cairo_t* cr, double x, double y) {
        pathSpeaker(cr, x - 16, y, 66);
        pathArcBand(cr, x - 2, y, 22, 8, -0.75, 0.75);
        pathArcBand(cr, x - 2, y, 38, 8, -0.75, 0.75);
    };
    // The speaker has the same place and size as in soundOn, so it holds still when the pictures
    // are swapped; only the waves give way to the cross.
    Icon soundOff = [](cairo_t* cr, double x, double y) {
        pathSpeaker(cr, x - 16, y, 66);
        pathCross(cr, x + 30, y, 30);
    };
    Icon note = [](cairo_t* cr, double x, double y) { pathGlyph(cr, "♫", x, y, 70, Face::Bold); };
    // Here the note is smaller than in note and moves left, which makes room for the cross.
    Icon noteOff = [](cairo_t* cr, double x, double y) {
        pathGlyph(cr, "♫", x - 16, y, 66, Face::Bold);
        pathCross(cr, x + 34, y + 6, 30);
    };
    // The lambdas capture colours and icons by value, so each painter holds its own copies. The
    // 96-pixel buttons and btnForward pass an outline of 4, and the larger ones keep the default
    // of 5.
    return runGenerators(argc, argv, {
        {"commonPanel", commonPanel},
        {"logo_rend", logo},
        {"btnSetting", [=](const std::string& p) { button(p, 96, 96, 24, grey, [](cairo_t* cr, double x, double y) { pathGear(cr, x, y, 48); }, 4); }},
        {"btnClose", [=](const std::string& p) { button(p, 96, 96, 48, red, [](cairo_t* cr, double x, double y) { pathCross(cr, x, y, 36); }, 4); }},
        {"btnRestart", [=](const std::string& p) { button(p, 128, 128, 32, orange, restart); }},
        {"btnContinue", [=](const std::string& p) { button(p, 128, 128, 32, green, play); }},
        {"btnHidddenLevel", [=](const std::string& p) { button(p, 128, 128, 32, purple, portal); }},
        {"btnNext", [=](const std::string& p) { button(p, 128, 128, 32, green, next); }},
        {"medal_g", [](const std::string& p) { medal(p, hex(0xf2c230), false); }},
        {"medal_s", [](const std::string& p) { medal(p, hex(0xc2cad2), false); }},
        {"medal_b", [](const std::string& p) { medal(p, hex(0xc47a3a), false); }},
        {"medal_none", [](const std::string& p) { medal(p, hex(0x8a949e), true); }},
        {"iconRecord", iconRecord},
        {"btnStart", [=](const std::string& p) { button(p, 300, 120, 60, green, [](cairo_t* cr, double x, double y) { pathPlay(cr, x, y, 64); }); }},
        {"oil_icon", oilIcon},
        {"btnTop", [=](const std::string& p) { button(p, 96, 96, 24, gold, trophy, 4); }},
        {"btnInfo", [=](const std::string& p) { button(p, 96, 96, 24, blue, info, 4); }},
        {"btnSoundOn", [=](const std::string& p) { pill(p, green, soundOn); }},
        {"btnSoundOff", [=](const std::string& p) { pill(p, grey, soundOff); }},
        {"btnMusicOn", [=](const std::string& p) { pill(p, green, note); }},
        {"btnMusicOff", [=](const std::string& p) { pill(p, grey, noteOff); }},
        {"btnAbout", [=](const std::string& p) { pill(p, blue, question); }},
        {"loading1", [](const std::string& p) { loadingBar(p, 0); }},
        {"loading2", [](const std::string& p) { loadingBar(p, 1); }},
        {"common_bg", commonBg},
        {"btnBack", [=](const std::string& p) { button(p, 96, 96, 24, orange, left, 4); }},
        {"btnForward", [=](const std::string& p) { button(p, 180, 90, 45, green, right, 4); }},
        {"large_arrow2d", largeArrow},
        {"car_stage", carStage},
        {"arrow_u", arrowUp},
    });
}
