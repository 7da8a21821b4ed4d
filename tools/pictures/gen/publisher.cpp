// Pictures of the publisher's drawn dialogs: the leaderboard's frames and row templates, the
// registration panel, their captions in English and Chinese, the two buttons and the flags.
// Packed into vrin.zip, apart from the game's own pictures.
#include "Canvas.h"
#include "Draw.h"
#include "GenMain.h"

#include <cmath>
#include <string>

#include "../../../src/cn/Quenzel/ui/DialogLayout.h"

using namespace art;
namespace L = dialog_layout;

namespace {

// Draws the dialog pictures, each on a Canvas of its own, and saves them to the path handed to the
// painter. Sizes and positions come from dialog_layout, so a change there moves the drawing with
// it. Backgrounds such as the frames, score rows and login panel are drawn without their captions;
// caption and lines put each wording on a separate canvas, so a change of language swaps only the
// text pictures. main ties picture names to painters, adds one entry for each flag code, and hands
// the table to runGenerators. The painters share no changing state, so their order does not
// matter.
const Rgba kGold = hex(0xffde41);

// The panel look of the game's popups: dark edge, blue gradient, inner field, gloss.
void panel(cairo_t* cr, double w, double h) {
    panelFrame(cr, w, h, 30);
    roundRect(cr, 9, 9, w - 24, 70, 24);
    // The gloss is 70 high and its gradient reaches zero alpha at y = 79, exactly its lower edge,
    // so no line shows where it ends. Change the height and the gradient's end together.
    setLinear(cr, 0, 9, 0, 79, {1, 1, 1, 0.16}, {1, 1, 1, 0});
    cairo_fill(cr);
}

// A sunken field inside a panel.
void well(cairo_t* cr, double x, double y, double w, double h, double r, double alpha = 1) {
    roundRect(cr, x, y, w, h, r);
    setLinear(cr, 0, y, 0, y + h, hex(0x142640, alpha), hex(0x1d3656, alpha));
    // Preserve keeps the path for the stroke below; a plain fill would clear it and the rim would
    // vanish.
    cairo_fill_preserve(cr);
    // The rim fades with the field: alpha 0.8 gives a rim of 0.128.
    cairo_set_source_rgba(cr, 1, 1, 1, 0.16 * alpha);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void frame(const std::string& path, const L::Frame& f) {
    // The casts drop any fraction, so a frame size that is not whole would lose its last partial
    // pixel.
    Canvas c(int(f.w), int(f.h), true);
    panel(c.cr(), f.w, f.h);
    c.save(path);
}

void board(const std::string& path, const L::Board& b) {
    Canvas c(int(b.w), int(b.h), true);
    cairo_t* cr = c.cr();
    for (int i = 0; i < 10; ++i) {
        // Rows run down a column first, then on to the next. The whole-number division picks the
        // column and the remainder the row: with perColumn at 5, i = 7 lands in column 1, row 2.
        // perColumn must not be zero.
        const double x = b.rowX0 + (i / b.perColumn) * b.columnStep, y = b.rowY0 + (i % b.perColumn) * b.rowStep;
        // Every second row is fainter, which bands the table.
        well(cr, x, y, b.rowW, b.rowH, 12, i % 2 ? 0.8 : 1);
        // The rank badge: gold, silver and bronze for the first three.
        const Rgba badge = i == 0 ? hex(0xf2c230) : i == 1 ? hex(0xc2cad2) : i == 2 ? hex(0xc47a3a) : hex(0x4a6a90);
        // The badge spans x + 8 to x + rankW + 4. Its radius follows rankW alone, so it stays
        // inside the row only while rankW - 4 is no more than rowH.
        cairo_arc(cr, x + b.rankW / 2 + 6, y + b.rowH / 2, b.rankW / 2 - 2, 0, 2 * M_PI);
        setLinear(cr, 0, y, 0, y + b.rowH, shade(badge, 1.3), shade(badge, 0.75));
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, kEdge.r, kEdge.g, kEdge.b, 1);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        // Only 10 has two digits, and it takes the smaller size to fit its badge.
        outlinedText(cr, std::to_string(i + 1), x + b.rankW / 2 + 6, y + b.rowH / 2, i < 9 ? 22 : 18, Face::Bold, hex(0xffffff), kEdge, 2);
    }
    // The player's own row stands out in gold.
    roundRect(cr, b.me.x, b.me.y, b.me.w, b.me.h, 16);
    // The gradient runs in canvas coordinates, not relative to the shape, so it has to start and
    // end at the row's own top and bottom.
    setLinear(cr, 0, b.me.y, 0, b.me.y + b.me.h, hex(0x7a5a14), hex(0x4a360c));
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, kGold.r, kGold.g, kGold.b, 0.8);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    c.save(path);
}

// A caption: outlined text centred in its box.
void caption(const std::string& path, const L::Box& box, const std::string& text, Face face, double size,
             const Rgba& fill = kGold) {
    Canvas c(int(box.w), int(box.h), true);
    // The canvas is exactly the box, so the box's x and y play no part here; only its size does.
    outlinedText(c.cr(), text, box.w / 2, box.h / 2, size, face, fill, kEdge, 3);
    c.save(path);
}

// Left-aligned lines, one per entry, at the given centres.
void lines(const std::string& path, const L::Box& box, const std::vector<std::pair<std::string, double>>& rows, Face face,
           double size, const Rgba& fill) {
    Canvas c(int(box.w), int(box.h), true);
    cairo_t* cr = c.cr();
    for (const auto& [text, cy] : rows) {
        // inkBox takes no font of its own, so the font must be set before measuring or the width
        // would belong to another face or size.
        setFont(cr, face, size);
        double x, y, w, h;
        inkBox(cr, text, &x, &y, &w, &h);
        // outlinedText centres on the point it is given, so half the ink width plus 4 makes every
        // line start at x = 4, whatever its length. Ink 60 wide is centred at 34 and runs from 4
        // to 64. The margin leaves room for the outline.
        outlinedText(cr, text, w / 2 + 4, cy, size, face, fill, kEdge, 2);
    }
    c.save(path);
}

void loginPanel(const std::string& path) {
    const L::Panel& p = L::LOGIN;
    Canvas c(int(p.w), int(p.h), true);
    cairo_t* cr = c.cr();
    panel(cr, p.w, p.h);
    for (const L::Box& b : {p.boxID, p.boxPassword}) { // white input boxes
        roundRect(cr, b.x, b.y, b.w, b.h, 12);
        cairo_set_source_rgba(cr, kEdge.r, kEdge.g, kEdge.b, 1);
        cairo_fill(cr);
        // The light box lies 3 pixels inside the dark one, and what stays uncovered is the border.
        // The dark fill must come first.
        roundRect(cr, b.x + 3, b.y + 3, b.w - 6, b.h - 6, 10);
        setLinear(cr, 0, b.y, 0, b.y + b.h, hex(0xdfe6ee), hex(0xffffff));
        cairo_fill(cr);
    }
    c.save(path);
}

void button(const std::string& path, const L::Box& box, const Rgba& base, int icon) {
    Canvas c(int(box.w), int(box.h), true);
    cairo_t* cr = c.cr();
    const double w = box.w, h = box.h;
    // Half the shorter side less 3 equals half the inset height or width, so the ends are full
    // half circles and a square box gives a round button.
    buttonBase(cr, 3, 3, w - 6, h - 6, std::min(w, h) / 2 - 3, base);
    // This works out to w / 2 - 1 and h / 2 - 4, a little above the middle of the canvas. The
    // button in screens.cpp uses the same offsets.
    const double cx = (w - 6) / 2 + 2, cy = (h - 6) / 2 - 1;
    // Zero means the cross; any other value gives the check mark. Both branches only build a path,
    // which paintIcon then paints.
    if (icon == 0) {
        pathCross(cr, cx, cy, 26);
    } else { // a check mark
        cairo_move_to(cr, cx - 22, cy + 1);
        cairo_line_to(cr, cx - 12, cy - 9);
        cairo_line_to(cr, cx - 4, cy - 1);
        cairo_line_to(cr, cx + 16, cy - 21);
        cairo_line_to(cr, cx + 26, cy - 11);
        cairo_line_to(cr, cx - 4, cy + 19);
        cairo_close_path(cr);
    }
    paintIcon(cr, 4);
    c.save(path);
}

// Flags, simplified to what reads at 48 x 32.
void stripes(cairo_t* cr, bool vertical, std::initializer_list<uint32_t> colours) {
    // As a double, so the divisions below keep their fractions. A single colour covers the whole
    // flag and serves as a plain field.
    const double n = double(colours.size());
    int i = 0;
    for (uint32_t col : colours) {
        Rgba c = hex(col);
        cairo_set_source_rgb(cr, c.r, c.g, c.b);
        if (vertical)
            cairo_rectangle(cr, i * L::FLAG_W / n, 0, L::FLAG_W / n + 0.5, L::FLAG_H);
        else
            cairo_rectangle(cr, 0, i * L::FLAG_H / n, L::FLAG_W, L::FLAG_H / n + 0.5);
        // Each stripe is half a pixel too long and the next one covers the excess. Without this
        // the field beneath could show through at soft edges. Three upright stripes at a width of
        // 48 start at 0, 16 and 32.
        cairo_fill(cr);
        ++i;
    }
}

void star(cairo_t* cr, double x, double y, double r, uint32_t colour) {
    // Drops any path left over, so only the star is filled.
    cairo_new_path(cr);
    pathStar(cr, x, y, r, 0.4, 5);
    Rgba c = hex(colour);
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    cairo_fill(cr);
}

void flag(const std::string& path, const std::string& code) {
    const double W = L::FLAG_W, H = L::FLAG_H;
    Canvas c(int(W), int(H), true);
    cairo_t* cr = c.cr();
    roundRect(cr, 1, 1, W - 2, H - 2, 4);
    // Keeps all the artwork within the rounded corners, so the branches below may draw past the
    // edges. A code that matches no branch gets just the border.
    cairo_clip(cr);
    if (code == "CN") {
        stripes(cr, false, {0xde2910});
        star(cr, 10, 9, 6, 0xffde00);
        // Naming std::pair in the first entry gives the list its element type; the others can then
        // be bare braces.
        for (auto [x, y] : {std::pair{18.0, 4.0}, {21.0, 8.0}, {21.0, 13.0}, {18.0, 16.0}}) star(cr, x, y, 2, 0xffde00);
    } else if (code == "US") {
        for (int i = 0; i < 13; ++i) {
            // Even stripes are red, so the first and the thirteenth both are.
            Rgba s = hex(i % 2 ? 0xffffff : 0xb22234);
            cairo_set_source_rgb(cr, s.r, s.g, s.b);
            cairo_rectangle(cr, 0, i * H / 13, W, H / 13 + 0.5);
            cairo_fill(cr);
        }
        Rgba b = hex(0x3c3b6e);
        cairo_set_source_rgb(cr, b.r, b.g, b.b);
        // Seven stripes high, so the lower edge falls on a stripe boundary.
        cairo_rectangle(cr, 0, 0, W * 0.42, H * 7 / 13);
        cairo_fill(cr);
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 5; ++k) {
                // Twenty dots stand in for the stars. The last one reaches about x = 18.5 and y =
                // 15.3, inside a blue field of about 20 by 17 at 48 x 32.
                cairo_arc(cr, 2.5 + k * 3.8, 2.5 + r * 4, 0.8, 0, 2 * M_PI);
                cairo_set_source_rgb(cr, 1, 1, 1);
                cairo_fill(cr);
            }
    } else if (code == "GB") {
        stripes(cr, false, {0x012169});
        // Order matters from here: white diagonals, thinner red ones, then the white upright cross
        // over both and the red cross last. Each red band leaves 2 pixels of white on either side.
        cairo_set_line_width(cr, 6);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, W, H);
        cairo_move_to(cr, W, 0);
        cairo_line_to(cr, 0, H);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 2);
        cairo_set_source_rgb(cr, 0.78, 0.06, 0.18);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, W, H);
        cairo_move_to(cr, W, 0);
        cairo_line_to(cr, 0, H);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_rectangle(cr, W / 2 - 5, 0, 10, H);
        cairo_rectangle(cr, 0, H / 2 - 5, W, 10);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.78, 0.06, 0.18);
        cairo_rectangle(cr, W / 2 - 3, 0, 6, H);
        cairo_rectangle(cr, 0, H / 2 - 3, W, 6);
        cairo_fill(cr);
    } else if (code == "JP") {
        stripes(cr, false, {0xffffff});
        cairo_arc(cr, W / 2, H / 2, H * 0.3, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.74, 0, 0.18);
        cairo_fill(cr);
    } else if (code == "KR") {
        stripes(cr, false, {0xffffff});
        // Cairo's y axis points down, so the angles from pi to 2 pi trace the upper half. Filling
        // closes the arc along its diameter.
        cairo_arc(cr, W / 2, H / 2, 8, M_PI, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.8, 0.05, 0.2);
        cairo_fill(cr);
        cairo_arc(cr, W / 2, H / 2, 8, 0, M_PI);
        cairo_set_source_rgb(cr, 0, 0.2, 0.56);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        for (auto [x, y] : {std::pair{8.0, 6.0}, {40.0, 6.0}, {8.0, 26.0}, {40.0, 26.0}}) {
            // Three bars 1.6 thick at a pitch of 2.4, leaving gaps of 0.8. All four corners gather
            // in one path for the single fill after the loop.
            for (int k = -1; k <= 1; ++k) cairo_rectangle(cr, x - 4, y + k * 2.4 - 0.8, 8, 1.6);
        }
        cairo_fill(cr);
    } else if (code == "DE") {
        stripes(cr, false, {0x000000, 0xdd0000, 0xffce00});
    } else if (code == "FR") {
        stripes(cr, true, {0x0055a4, 0xffffff, 0xef4135});
    } else if (code == "IT") {
        stripes(cr, true, {0x009246, 0xffffff, 0xce2b37});
    } else if (code == "RU") {
        stripes(cr, false, {0xffffff, 0x0039a6, 0xd52b1e});
    } else if (code == "BR") {
        stripes(cr, false, {0x009c3b});
        cairo_move_to(cr, W / 2, 4);
        cairo_line_to(cr, W - 5, H / 2);
        cairo_line_to(cr, W / 2, H - 4);
        cairo_line_to(cr, 5, H / 2);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 1, 0.87, 0);
        cairo_fill(cr);
        cairo_arc(cr, W / 2, H / 2, 7, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0, 0.15, 0.46);
        cairo_fill(cr);
    }
    // The clip follows the same outline as the border, so leaving it on would cut away the outer
    // half of the stroke.
    cairo_reset_clip(cr);
    roundRect(cr, 1, 1, W - 2, H - 2, 4);
    cairo_set_source_rgba(cr, kEdge.r, kEdge.g, kEdge.b, 1);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    c.save(path);
}

} // namespace

int main(int argc, char** argv) {
    const L::Panel& p = L::LOGIN;
    const Rgba white = hex(0xffffff);
    // The keys are the picture names. Both languages of a caption use the same box, so either
    // picture fits the same place. The leaderboard caption, the own-row label and the close button
    // are drawn once, at the landscape layout's sizes.
    std::map<std::string, Painter> painters = {
        {"FrameLandscape", [](const std::string& path) { frame(path, L::FRAME_L); }},
        {"FramePortrait", [](const std::string& path) { frame(path, L::FRAME_P); }},
        {"LeaderBTemp_L", [](const std::string& path) { board(path, L::BOARD_L); }},
        {"LeaderBTemp_P", [](const std::string& path) { board(path, L::BOARD_P); }},
        {"caption_leaderboard_en", [](const std::string& path) { caption(path, L::FRAME_L.caption, "Leaderboard", Face::Bold, 40); }},
        {"caption_leaderboard_cn", [](const std::string& path) { caption(path, L::FRAME_L.caption, "排行榜", Face::Cjk, 42); }},
        {"labelMe_en", [](const std::string& path) { caption(path, L::BOARD_L.labelMe, "Me", Face::Bold, 30); }},
        {"labelMe_cn", [](const std::string& path) { caption(path, L::BOARD_L.labelMe, "我的排名", Face::Cjk, 26); }},
        {"LoginPanel", loginPanel},
        {"login_caption_en", [=](const std::string& path) { caption(path, p.caption, "Register", Face::Bold, 40); }},
        {"login_caption_cn", [=](const std::string& path) { caption(path, p.caption, "注册", Face::Cjk, 42); }},
        {"login_info_en", [=](const std::string& path) { caption(path, p.info, "Pick a name for this device to submit scores", Face::Regular, 22, white); }},
        {"login_info_cn", [=](const std::string& path) { caption(path, p.info, "设置一个用户名与您的设备对应", Face::Cjk, 26, white); }},
        {"login_label_en", [=](const std::string& path) { lines(path, p.label, {{"Name", 25}, {"Password", 101}}, Face::Bold, 26, white); }},
        {"login_label_cn", [=](const std::string& path) { lines(path, p.label, {{"用户名", 25}, {"密码", 101}}, Face::Cjk, 28, white); }},
        {"login_mark_en", [=](const std::string& path) { caption(path, p.mark, "Name and password must not be empty", Face::Regular, 18, hex(0xc8d4e2)); }},
        {"login_mark_cn", [=](const std::string& path) { caption(path, p.mark, "用户名和密码不能为空", Face::Cjk, 20, hex(0xc8d4e2)); }},
        {"btnClose", [](const std::string& path) { button(path, L::FRAME_L.close, hex(0xe2483a), 0); }},
        {"btnOk", [=](const std::string& path) { button(path, p.ok, hex(0x3cc24a), 1); }},
    };
    // The lambda copies the pointer, not the text, so the strings in FLAG_CODES must outlive the
    // table. A code added there also needs a branch in flag.
    for (const char* code : L::FLAG_CODES) painters["Flag." + std::string(code)] = [code](const std::string& path) { flag(path, code); };
    return runGenerators(argc, argv, painters);
}
