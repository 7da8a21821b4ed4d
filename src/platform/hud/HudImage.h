#pragma once
#include <cstdint>

#include "platform/hud/HudObject.h"
#include "platform/hud/HudTexture.h"

namespace plat {

// A texture drawn at its own size, tinted by color (0xFFFFFF leaves it as it is).
class HudImage : public HudObject {
public:
    explicit HudImage(HudTexturePtr texture) : texture_(std::move(texture)) {}
    static std::shared_ptr<HudImage> create(HudTexturePtr texture) { return std::make_shared<HudImage>(std::move(texture)); }

    const HudTexturePtr& texture() const { return texture_; }
    void setTexture(HudTexturePtr t) { texture_ = std::move(t); }
    uint32_t color = 0xFFFFFF;
    bool smoothing = true;

protected:
    Rect localRect() const override;
    void draw(Renderer& r, const Matrix2D& m, double alpha) override;
    void addToKey(PictureKey& key) const override;

private:
    HudTexturePtr texture_;
};

using HudImagePtr = std::shared_ptr<HudImage>;

} // namespace plat
