#pragma once
#include <memory>
#include <vector>

#include "platform/display/Sprite.h"
#include "ui/LevelItem.h"

class PanelLevels;

// One page of the course select: up to three tiles, one per third of the screen's width.
class LevelPage : public plat::Sprite {
public:
    static constexpr int PER_PAGE = 3;

    LevelPage(int lvlStart, PanelLevels* panel);
    bool containItem(const LevelItem* item) const;
    const std::vector<LevelItemPtr>& items() const { return _items; }

private:
    std::vector<LevelItemPtr> _items;
};

using LevelPagePtr = std::shared_ptr<LevelPage>;
