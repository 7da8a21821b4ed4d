// In-game HUD pictures: the four touch controls, pause and reset, the oil and speed gauge, the
// first-play hints with their pointing hand, and the bonus message badge.
#include "Canvas.h"
#include "Draw.h"
#include "GenMain.h"
#include "TexKit.h"

#include <cmath>

using namespace art;

namespace {


// Round touch control with an icon; drawn a little translucent so the course shows through.
template <class Icon>
void control(const std::string& path, const Rgba& base, Icon icon) {
    const int S = 140;
    Canvas c(S, S, true);
    cairo_t* cr = c.cr();
    // Base and icon are drawn into a group first and the finished group is then painted at 0.92.
    // Lowering the alpha of each part instead would let the base show through the icon. The group
    // must be popped before the save, or nothing of it reaches the canvas.
    cairo_push_group(cr);
    buttonBase(cr, 4, 4, S - 8, S - 8, S, base);
    // The icon callback just adds a path round the given centre; paintIcon then paints it.
    icon(cr, S / 2.0 - 2, S / 2.0 - 5);
    paintIcon(cr, 5);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.92);
    c.save(path);
}

// Uses the same icon callback as control, but draws straight onto the canvas, without the group
// and its translucency. It is a template because each lambda has a type of its own.
template <class Icon>
void smallButton(const std::string& path, const Rgba& base, Icon icon) {
    const int S = 96;
    Canvas c(S, S, true);
    cairo_t* cr = c.cr();
    buttonBase(cr, 3, 3, S - 6, S - 6, 22, base);
    icon(cr, S / 2.0 - 1.5, S / 2.0 - 4);
    paintIcon(cr, 4);
    c.save(path);
}

void meterBg(const std::string& path) {
    Canvas c(320, 150, true);
    cairo_t* cr = c.cr();
    roundRect(cr, 4, 4, 312, 142, 26);
    setLinear(cr, 0, 4, 0, 146, hex(0x1e2a3a, 0.78), hex(0x0c121a, 0.78));
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // A speedometer arc behind the figure.
    cairo_arc(cr, 215, 110, 80, M_PI * 1.08, M_PI * 1.92);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
    cairo_set_line_width(cr, 12);
    cairo_stroke(cr);
    // Covers the right-hand end of the arc above in orange, 0.30 of its 0.84 half turns. The line
    // width of 12 still holds from the previous stroke, which cleared the path but not the pen
    // settings.
    cairo_arc(cr, 215, 110, 80, M_PI * 1.62, M_PI * 1.92);
    cairo_set_source_rgba(cr, 1, 0.45, 0.2, 0.5);
    cairo_stroke(cr);
    c.save(path);
}

// The oil tank: a metal frame around a light glass column (x 5..w-5, y 20..h-3), into which the
// game draws the dark oil column.
void oilBg(const std::string& path) {
    const int W = 120, H = 200;
    Canvas c(W, H, true);
    cairo_t* cr = c.cr();
    roundRect(cr, 0, 8, W, H - 8, 16);
    setLinear(cr, 0, 0, W, 0, hex(0x6c7480), hex(0x3a4048));
    cairo_fill(cr);
    roundRect(cr, 30, 0, 60, 16, 5); // filler cap
    setLinear(cr, 0, 0, 0, 16, hex(0xf2c23a), hex(0xb8860e));
    cairo_fill(cr);
    // The empty glass is dark: the gauge's bright oil column stands against it.
    roundRect(cr, 5, 20, W - 10, H - 23, 10);
    setLinear(cr, 0, 20, 0, H, hex(0x2b323c), hex(0x14181e));
    cairo_fill(cr);
    // Four marks split the glass height of 177 into fifths of 35.4, so the first lies at 55.4 and
    // the last at 161.6.
    for (int i = 1; i < 5; ++i) fillRect(cr, 5, 20 + i * (H - 23) / 5.0, 16, 3, {1, 1, 1, 0.25});
    c.save(path);
}

// Glass highlight over the oil column.
void oilLight(const std::string& path) {
    Canvas c(60, 150, true);
    cairo_t* cr = c.cr();
    roundRect(cr, 8, 6, 18, 138, 9);
    setLinear(cr, 8, 0, 26, 0, {1, 1, 1, 0.55}, {1, 1, 1, 0.1});
    cairo_fill(cr);
    roundRect(cr, 32, 10, 7, 60, 3.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.3);
    cairo_fill(cr);
    // Drop symbol.
    cairo_move_to(cr, 46, 110);
    // The two curves mirror each other about x = 46 and end where they began, so the drop is
    // closed.
    cairo_curve_to(cr, 40, 122, 38, 128, 46, 134);
    cairo_curve_to(cr, 54, 128, 52, 122, 46, 110);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
    cairo_fill(cr);
    c.save(path);
}

void kmh(const std::string& path) {
    Canvas c(110, 40, true);
    outlinedText(c.cr(), "km/h", 55, 20, 30, Face::Bold, hex(0xffffff), kEdge, 3);
    c.save(path);
}

// A hint card: the control's icon on the left, the Chinese hint large and the English one small.
template <class Icon>
void hint(const std::string& path, const Rgba& base, const std::string& cn, const std::string& en, Icon icon) {
    const int W = 380, H = 150;
    Canvas c(W, H, true);
    cairo_t* cr = c.cr();
    roundRect(cr, 4, 4, W - 8, H - 8, 24);
    setLinear(cr, 0, 4, 0, H, hex(0x243447, 0.92), hex(0x101820, 0.92));
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    buttonBase(cr, 18, 20, 106, 106, 106, base);
    icon(cr, 69, 69);
    paintIcon(cr, 4);
    // Both texts are centred at 250, midway between the button's right side at 124 and the card's
    // at 376. A longer hint has to fit into those 252 pixels.
    outlinedText(cr, cn, 250, 62, 40, Face::Cjk, hex(0xffde41), kEdge, 3);
    outlinedText(cr, en, 250, 108, 17, Face::Bold, hex(0xffffff), kEdge, 2);
    c.save(path);
}

void go(const std::string& path) {
    Canvas c(320, 160, true);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, 160, 80);
    cairo_rotate(cr, -0.06);
    pathStar(cr, 0, 0, 110, 0.78, 14);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, 160, 80);
    // The translations before and after make the scale work about the centre, 160, 80. It
    // stretches the radius of 110 to 148.5 across and squeezes it to 72.6 in height, which fits
    // the canvas. The gradient is set under the same scale and stretches along.
    cairo_scale(cr, 1.35, 0.66);
    cairo_translate(cr, -160, -80);
    pathStar(cr, 160, 80, 110, 0.8, 16);
    setRadial(cr, 160, 80, 10, 110, hex(0xffe14a), hex(0xff7a1a));
    cairo_fill_preserve(cr);
    // Restoring drops the scale but keeps the path. The stroke below therefore follows the
    // stretched star with a line of even width.
    cairo_restore(cr);
    cairo_set_source_rgba(cr, kEdge.r, kEdge.g, kEdge.b, 1);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cairo_new_path(cr);
    outlinedText(cr, "GO!", 160, 80, 92, Face::Bold, hex(0xffffff), kEdge, 6);
    c.save(path);
}

// Pointing hand: the fingertip at the middle of the top edge, the wrist at the bottom.
void hand(const std::string& path) {
    const int W = 100, H = 140;
    Canvas c(W, H, true);
    cairo_t* cr = c.cr();
    // Builds the whole hand as one path of overlapping parts. It is called twice, because the
    // stroke uses the path up.
    auto shape = [&]() {
        cairo_new_path(cr);
        pathRoundBar(cr, 50, 14, 50, 70, 22);            // index finger
        roundRect(cr, 22, 58, 60, 58, 18);                // palm
        pathRoundBar(cr, 62, 70, 64, 84, 17);             // folded fingers
        pathRoundBar(cr, 72, 78, 74, 92, 15);
        pathRoundBar(cr, 26, 80, 12, 64, 16);             // thumb
        roundRect(cr, 30, 108, 44, 28, 6);                // cuff
    };
    // The order of stroke and fill matters. The stroke outlines every part, including the lines
    // where finger, thumb and palm overlap; the fill then hides those lines and the inner half of
    // the stroke, leaving a clean contour 4 pixels wide.
    shape();
    cairo_set_source_rgba(cr, kEdge.r, kEdge.g, kEdge.b, 1);
    cairo_set_line_width(cr, 8);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    shape();
    setLinear(cr, 0, 0, 0, H, hex(0xffffff), hex(0xd9e2ea));
    cairo_fill(cr);
    // Repeats the cuff rectangle from shape to colour it, so the two must stay the same.
    roundRect(cr, 30, 108, 44, 28, 6);
    cairo_set_source_rgb(cr, 0.16, 0.5, 0.9);
    cairo_fill(cr);
    c.save(path);
}

void scorePopup(const std::string& path) {
    const int W = 340, H = 140;
    Canvas c(W, H, true);
    cairo_t* cr = c.cr();
    // Ribbon ends.
    for (int s : {-1, 1}) {
        // s mirrors the shape to the left and right. The ends are drawn before the badge, which
        // hides their inner corners: on the right the corner at 320 - 30 = 290 lies under the
        // badge's edge at 312.
        double x = W / 2.0 + s * 150;
        cairo_move_to(cr, x, 50);
        cairo_line_to(cr, x + s * 22, 50);
        cairo_line_to(cr, x + s * 10, 80);
        cairo_line_to(cr, x + s * 22, 112);
        cairo_line_to(cr, x - s * 30, 112);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 0.75, 0.32, 0.05);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, kEdge.r, kEdge.g, kEdge.b, 1);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    roundRect(cr, 28, 16, W - 56, H - 36, 30);
    setLinear(cr, 0, 16, 0, H - 20, hex(0xffd54a), hex(0xf07f12));
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, kEdge.r, kEdge.g, kEdge.b, 1);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    roundRect(cr, 40, 24, W - 80, 36, 18);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill(cr);
    // Both values must be double, since the list can have only one element type; W - 54.0 takes
    // care of that.
    for (double x : {54.0, W - 54.0}) {
        pathStar(cr, x, 66, 12, 0.45, 5);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
    }
    c.save(path);
}

} // namespace

int main(int argc, char** argv) {
    const Rgba blue = hex(0x2f8fe0), green = hex(0x3cc24a), red = hex(0xe2483a), grey = hex(0x7a8796),
               orange = hex(0xf39a1e);
    auto leanBack = [](cairo_t* cr, double x, double y) { pathCurvedArrow(cr, x, y, 34, 16, 0.25, -3.4); };
    // The mirror image of leanBack: each angle a becomes pi - a, so 0.25 turns into pi - 0.25 and
    // -3.4 into pi + 3.4.
    auto leanFwd = [](cairo_t* cr, double x, double y) { pathCurvedArrow(cr, x, y, 34, 16, M_PI - 0.25, M_PI + 3.4); };
    auto fwd = [](cairo_t* cr, double x, double y) { pathArrow(cr, x, y, 80, 0); };
    auto back = [](cairo_t* cr, double x, double y) { pathArrow(cr, x, y, 80, M_PI); };
    auto reset = [](cairo_t* cr, double x, double y) { pathCurvedArrow(cr, x, y, 24, 11, -1.2, 3.9); };
    // Wraps an icon so that it is drawn k times as large about the same centre; at 0.7 the 80
    // pixel arrow comes out 56 long and fits the hint's smaller button. The restore leaves the
    // path scaled but not the outline painted later. k and f are captured by value because the
    // returned lambda outlives this call.
    auto s = [](double k, auto f) { return [k, f](cairo_t* cr, double x, double y) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, k, k);
        f(cr, 0, 0);
        cairo_restore(cr);
    }; };
    // The entries capture by copy, so each one holds its own colours and icon functions.
    return runGenerators(argc, argv, {
        {"btnControll_U", [=](const std::string& p) { control(p, blue, leanBack); }},
        {"btnControll_D", [=](const std::string& p) { control(p, blue, leanFwd); }},
        {"btnRight", [=](const std::string& p) { control(p, green, fwd); }},
        {"btnLeft", [=](const std::string& p) { control(p, red, back); }},
        {"btnPause", [=](const std::string& p) { smallButton(p, grey, [](cairo_t* cr, double x, double y) { pathPause(cr, x, y, 44); }); }},
        {"btnReset", [=](const std::string& p) { smallButton(p, orange, reset); }},
        {"meter_Bg", meterBg},
        {"oil_bg", oilBg},
        {"oil_light", oilLight},
        {"km_h", kmh},
        {"intro_forword_run", [=](const std::string& p) { hint(p, green, "按住加速", "Hold to drive forward", s(0.7, fwd)); }},
        {"intro_back_run", [=](const std::string& p) { hint(p, red, "按住倒车", "Hold to reverse", s(0.7, back)); }},
        {"intro_forword_lean", [=](const std::string& p) { hint(p, blue, "车身前倾", "Tilt the nose down", s(0.72, leanFwd)); }},
        {"intro_back_lean", [=](const std::string& p) { hint(p, blue, "车身后仰", "Tilt the nose up", s(0.72, leanBack)); }},
        {"intro_reset", [=](const std::string& p) { hint(p, orange, "回到检查点", "Back to the checkpoint", s(1.0, reset)); }},
        {"go", go},
        {"hand", hand},
        {"score_popup", scorePopup},
    });
}
