/*
 * Builds the frame's parts from back to front: the background picture, then the caption, then the
 * close button.
 */
#include "cn/Quenzel/ui/MoreGameFrame.h"

#include "cn/Quenzel/ui/VrinDraw.h"

MoreGameFrame::MoreGameFrame(bool landscape) {
    const double w = landscape ? 800 : 500, h = landscape ? 490 : 790;
    name = landscape ? "FrameLandscape" : "FramePortrait";
    VrinDraw::picture(*this, landscape ? "frame_landscape" : "frame_portrait", w, h, 0x24466C);
    txtCaption = FrameClip::create({"caption_board_en", "caption_board_cn", "caption_more_en", "caption_more_cn"}, 300, 60);
    txtCaption->setX((w - 300) / 2);
    txtCaption->setY(18);
    addChild(txtCaption);
    btnClose = VrinButton::create("frame_close", 64, 64, 0xC8402F);
    btnClose->name = "btnClose";
    // The button is 64 wide, which leaves 20 at the right edge: in landscape it spans 716 to 780
    // of 800.
    btnClose->setX(w - 84);
    btnClose->setY(16);
    addChild(btnClose);
}
