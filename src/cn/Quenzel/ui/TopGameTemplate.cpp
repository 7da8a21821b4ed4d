/*
 * Lays out six slots over a background panel and maps a slot back to its rectangle on the stage.
 * Slot origins are centres, so both placement and rectangle work with half sizes.
 */
#include "cn/Quenzel/ui/TopGameTemplate.h"

#include <algorithm>

#include "cn/Quenzel/ui/VrinDraw.h"

TopGameTemplate::TopGameTemplate(bool landscape) {
    const int cols = landscape ? 3 : 2, rows = landscape ? 2 : 3;
    const double w = landscape ? 726 : 426, h = landscape ? 370 : 670;
    slotW_ = landscape ? 226 : 205;
    slotH_ = landscape ? 175 : 215;
    name = landscape ? "TopGameTemp_L" : "TopGameTemp_P";
    VrinDraw::picture(*this, landscape ? "topgame_l" : "topgame_p", w, h, 0x142640, 16);
    // Equal gaps between and around the slots: landscape gives gapX = (726 - 3 * 226) / 4 = 12.
    const double gapX = (w - cols * slotW_) / (cols + 1), gapY = (h - rows * slotH_) / (rows + 1);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            auto slot = plat::Sprite::create();
            slot->name = "ad" + std::to_string(slots.size() + 1);
            slot->setX(gapX + c * (slotW_ + gapX) + slotW_ / 2);
            slot->setY(gapY + r * (slotH_ + gapY) + slotH_ / 2);
            slots.push_back(slot);
            addChild(slot);
        }
    }
}

// An index outside the grid throws std::out_of_range. Two opposite corners are converted and then
// sorted, so x0 <= x1 and y0 <= y1.
void TopGameTemplate::slotStageRect(size_t index, double* x0, double* y0, double* x1, double* y1) const {
    const auto& slot = slots.at(index);
    double ax, ay, bx, by;
    slot->localToGlobal(-slotW_ / 2, -slotH_ / 2, &ax, &ay);
    slot->localToGlobal(slotW_ / 2, slotH_ / 2, &bx, &by);
    *x0 = std::min(ax, bx);
    *y0 = std::min(ay, by);
    *x1 = std::max(ax, bx);
    *y1 = std::max(ay, by);
}
