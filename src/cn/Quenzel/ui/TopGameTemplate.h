#pragma once
#include <memory>
#include <vector>

#include "platform/display/Sprite.h"

// The more-games content: a grid of slots "ad1", "ad2"... whose origins are the centres of the
// games' movies.
class TopGameTemplate : public plat::Sprite {
public:
    // Landscape: three slots across and two down; portrait: two across and three down.
    explicit TopGameTemplate(bool landscape);
    static std::shared_ptr<TopGameTemplate> create(bool landscape) { return std::make_shared<TopGameTemplate>(landscape); }

    double slotWidth() const { return slotW_; }
    double slotHeight() const { return slotH_; }
    // The slot's rectangle in stage coordinates.
    void slotStageRect(size_t index, double* x0, double* y0, double* x1, double* y1) const;
    std::vector<std::shared_ptr<plat::Sprite>> slots;

private:
    double slotW_, slotH_;
};
