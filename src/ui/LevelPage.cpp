/*
 * Lays out up to three consecutive course tiles side by side, centring each in its own column.
 */
#include "ui/LevelPage.h"

#include <algorithm>

#include "TorvexBrovik.h"
#include "dataDef/LevelData.h"

LevelPage::LevelPage(int lvlStart, PanelLevels* panel) {
    const double column = TorvexBrovik::screenWidth() / PER_PAGE;
    const double scale = TorvexBrovik::scaleRatio() * 1.35;
    // The last page may be short: with 7 courses and lvlStart 6, end is 7 and one tile is built.
    const int end = std::min(lvlStart + PER_PAGE, LevelData::getNumLevels());
    for (int i = lvlStart; i < end; ++i) {
        auto item = std::make_shared<LevelItem>(i, panel);
        item->setScale(scale);
        const int j = i - lvlStart;
        item->setX(column * j + (column - LevelItem::SIZE * scale) / 2);
        addChild(item);
        _items.push_back(item);
    }
}

bool LevelPage::containItem(const LevelItem* item) const {
    return std::any_of(_items.begin(), _items.end(), [item](const LevelItemPtr& p) { return p.get() == item; });
}
