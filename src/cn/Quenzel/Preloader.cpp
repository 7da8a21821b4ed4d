#include "cn/Quenzel/Preloader.h"

#include "cn/Quenzel/ui/VrinDraw.h"

Preloader::Preloader() {
    name = "preloader";
    auto emblem = plat::Sprite::create();
    VrinDraw::picture(*emblem, "preloader", W, 220, 0x1A3050);
    addChild(emblem);
    loadingTxt = FrameClip::create({"loading_caption_en", "loading_caption_cn"}, W, 80);
    loadingTxt->name = "loadingTxt";
    loadingTxt->setY(220);
    addChild(loadingTxt);
}
