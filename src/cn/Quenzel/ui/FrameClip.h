#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Sprite.h"

// A clip of numbered frames, each one publisher picture; shows one frame at a time (from 1).
class FrameClip : public plat::Sprite {
public:
    FrameClip(const std::vector<std::string>& pictures, double w, double h);
    static std::shared_ptr<FrameClip> create(const std::vector<std::string>& pictures, double w, double h) {
        return std::make_shared<FrameClip>(pictures, w, h);
    }
    void gotoAndStop(int frame);
    int currentFrame() const { return current_; }
    int totalFrames() const { return static_cast<int>(frames_.size()); }

private:
    std::vector<std::shared_ptr<plat::Sprite>> frames_;
    int current_ = 1;
};
