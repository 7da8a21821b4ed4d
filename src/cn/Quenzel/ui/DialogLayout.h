#pragma once
// Where things sit in the publisher's drawn dialogs, in each picture's own pixels. The
// picture generator paints to these numbers and the dialogs place their children by them.

namespace dialog_layout {

struct Box {
    double x, y, w, h;
};

// The outer frames: the caption and the close button; the template goes at `content`.
struct Frame {
    double w, h;
    Box caption, close;
    double contentX, contentY;
};
constexpr Frame FRAME_L{800, 500, {230, 14, 340, 56}, {718, 12, 68, 68}, 40, 74};
constexpr Frame FRAME_P{500, 800, {80, 40, 340, 56}, {420, 12, 68, 68}, 32.4, 112};

// The leaderboard templates: ten rows (in columns of `perColumn`) and the player's own row.
struct Board {
    double w, h;
    int perColumn;
    double rowX0, columnStep, rowY0, rowStep, rowH, rowW;
    double rankW;                     // the row number's badge at the row's left
    double flagDx, nameDx, nameW, scoreDx, scoreW;
    Box me;                           // the player's own row
    Box labelMe;
    double myFlagX, myFlagY;
    Box mypos, myscore;
};
constexpr Board BOARD_L{720, 400, 5, 8, 356, 8, 58, 52, 348, 40, 52, 108, 140, 250, 92, {8, 302, 704, 90}, {22, 325, 120, 44},
                        176, 347, {210, 325, 170, 44}, {400, 325, 296, 44}};
constexpr Board BOARD_P{436, 640, 10, 8, 0, 8, 54, 48, 420, 40, 52, 108, 180, 292, 120, {8, 552, 420, 80}, {14, 570, 120, 44},
                        166, 592, {198, 570, 90, 44}, {290, 570, 128, 44}};

// The registration panel.
struct Panel {
    double w, h;
    Box caption, close, info, label, mark, ok;
    Box inputID, inputPassword; // the text inside the drawn boxes
    Box boxID, boxPassword;     // the drawn boxes
};
constexpr Panel LOGIN{640, 430, {150, 18, 340, 56}, {560, 12, 68, 68}, {40, 86, 560, 48}, {40, 150, 160, 130},
                      {40, 290, 560, 36}, {230, 342, 180, 68}, {222, 153, 366, 44}, {222, 229, 366, 44},
                      {210, 146, 390, 58}, {210, 222, 390, 58}};

// Flags: this size, one picture per country code.
constexpr double FLAG_W = 48, FLAG_H = 32;
constexpr const char* FLAG_CODES[] = {"BR", "CN", "DE", "FR", "GB", "IT", "JP", "KR", "RU", "US"};

} // namespace dialog_layout
