#include "cn/Quenzel/ui/FrameClip.h"

#include "cn/Quenzel/ui/VrinDraw.h"

FrameClip::FrameClip(const std::vector<std::string>& pictures, double w, double h) {
    for (const auto& name : pictures) {
        auto frame = plat::Sprite::create();
        VrinDraw::picture(*frame, name, w, h, 0x000000, 4);
        frame->setMouseEnabled(false);
        frames_.push_back(frame);
        addChild(frame);
    }
    gotoAndStop(1);
}

void FrameClip::gotoAndStop(int frame) {
    if (frame < 1 || frame > totalFrames()) return;
    current_ = frame;
    for (int i = 0; i < totalFrames(); ++i) frames_[i]->setVisible(i + 1 == frame);
}
