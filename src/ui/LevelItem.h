#pragma once
#include <memory>

#include "dataDef/LevelData.h"
#include "dataDef/LevelResult.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"

class PanelLevels;

// One course tile of the course select, drawn in its own 250 x 250 units: thumbnail,
// description, and with a saved result the best time and the medal.
class LevelItem : public plat::Sprite {
public:
    static constexpr double SIZE = 250;

    LevelItem(int level, PanelLevels* panel);

    // Makes this tile's course the chosen one and draws the frame.
    void select();
    void unselect();
    bool selected() const { return selectBG != nullptr; }
    int level() const { return _level; }

    // The tile selected now, and the tile to pre-select, of the latest build.
    static std::shared_ptr<LevelItem> selectedItem();
    static std::shared_ptr<LevelItem> latestUnlock();
    static void setSelectedItem(const std::shared_ptr<LevelItem>& item);
    static void setLatestUnlock(const std::shared_ptr<LevelItem>& item);
    static void resetSelection();

    std::shared_ptr<LevelData> ld;
    std::shared_ptr<LevelResult> lr;
    std::shared_ptr<plat::Sprite> bg;
    std::shared_ptr<plat::Shape> selectBG;

private:
    void onClick();
    int _level;
};

using LevelItemPtr = std::shared_ptr<LevelItem>;
