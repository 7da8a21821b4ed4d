#pragma once
#include <memory>

#include "cn/Quenzel/ui/FrameClip.h"
#include "cn/Quenzel/ui/VrinButton.h"
#include "platform/display/Sprite.h"

// The frame of the publisher's list dialogs, landscape or portrait: a caption clip of four
// frames (the leaderboard's English and Chinese captions, then the more-games ones) and a
// close button.
class MoreGameFrame : public plat::Sprite {
public:
    explicit MoreGameFrame(bool landscape);
    static std::shared_ptr<MoreGameFrame> create(bool landscape) { return std::make_shared<MoreGameFrame>(landscape); }

    std::shared_ptr<FrameClip> txtCaption;
    std::shared_ptr<VrinButton> btnClose;
};
