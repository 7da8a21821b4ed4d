/*
 * Builds one course tile and tracks, across all tiles, which one is selected. The constructor
 * draws the tile once from the course data and any saved result, so a later result needs a new
 * tile. After that only the selection frame changes: a click takes the frame off the tile in the
 * shared record, puts one on this tile and stores this tile there.
 */
#include "ui/LevelItem.h"

#include <algorithm>

#include "Persistent.h"
#include "TorvexBrovik.h"
#include "dataDef/MedalData.h"
#include "platform/display/BlurFilter.h"
#include "platform/display/MouseEvent.h"
#include "util/communication/AssetsZipDispenser.h"
#include "util/data/Formatter.h"
#include "util/gui/StdLabel.h"

namespace {
// Weak references, so the shared record never keeps a tile alive: once a tile is destroyed, lock()
// returns null and callers see no tile.
struct Selection {
    std::weak_ptr<LevelItem> selected, latest;
};
Selection& selection() {
    static Selection s;
    return s;
}
} // namespace

std::shared_ptr<LevelItem> LevelItem::selectedItem() { return selection().selected.lock(); }
std::shared_ptr<LevelItem> LevelItem::latestUnlock() { return selection().latest.lock(); }
void LevelItem::setSelectedItem(const std::shared_ptr<LevelItem>& item) { selection().selected = item; }
void LevelItem::setLatestUnlock(const std::shared_ptr<LevelItem>& item) { selection().latest = item; }
void LevelItem::resetSelection() { selection() = Selection{}; }

LevelItem::LevelItem(int level, PanelLevels*) : _level(level) {
    ld = LevelData::getLevel(level);
    // Stays null without a course or an open save; the medal and time below are then left out.
    if (ld && Persistent::isOpen()) lr = Persistent::getLevelResult(ld->id);

    // The background takes part in the hit test: with the tile's children closed to the mouse,
    // a tap anywhere on the tile is the tile's.
    bg = plat::Sprite::create();
    auto& g = bg->graphics();
    g.beginBitmapFill(AssetsZipDispenser::getBitmapData("common_bg"), {}, true, true);
    g.drawRect(0, 0, SIZE, SIZE);
    g.endFill();
    addChild(bg);

    const std::string thumbName = "level_thumb_" + (ld ? ld->id : std::string());
    if (ld && AssetsZipDispenser::hasTexture(thumbName)) {
        auto thumb = AssetsZipDispenser::getBitmap(thumbName);
        const auto& img = thumb->bitmapData();
        if (img && img->width > 0 && img->height > 0) {
            // The smaller ratio fits the whole picture: 500 x 400 gives min(0.5, 0.625) = 0.5, so
            // it is drawn 250 x 200 with y = 25.
            const double s = std::min(SIZE / img->width, SIZE / img->height);
            thumb->setScale(s);
            thumb->setX(0);
            thumb->setY((SIZE - img->height * s) / 2);
            bg->addChild(thumb);
        }
    }
    if (lr) {
        if (const MedalData* medal = lr->getMedal()) {
            auto pic = AssetsZipDispenser::getBitmap("medal_" + medal->type);
            pic->setX(SIZE - pic->width());
            pic->setY(SIZE - pic->height());
            bg->addChild(pic);
        }
    }
    TorvexBrovik::drawCommonArea(*this, 0, 0, SIZE, 35);
    TorvexBrovik::drawCommonArea(*this, 0, 215, SIZE, 35);

    auto descr = StdLabel::create(ld ? ld->description : std::string(), "", 20, 0xFFFFFF, true, true, true);
    descr->enforceMaxSize(230, 30);
    addChild(descr);
    if (lr) {
        auto time = StdLabel::create(Formatter::formatTimeNoMillis(lr->getFinalTime()), "", 20, 0xFFFFFF, true, true, true);
        time->enforceMaxSize(250, 30);
        time->setY(SIZE - time->height());
        addChild(time);
    }
    setMouseChildren(false);
    addEventListener(plat::MouseEvent::CLICK, [this](plat::Event&) { onClick(); });
}

void LevelItem::onClick() {
    // Unselecting comes first: if this tile is already the current one, the reverse order would
    // remove the frame just kept.
    if (auto current = selectedItem()) current->unselect();
    select();
    setSelectedItem(std::static_pointer_cast<LevelItem>(shared_from_this()));
}

void LevelItem::select() {
    // The course is set even when the frame already exists; the check after it only prevents a
    // second frame.
    if (ld) LevelData::selectedLevel = LevelData::getLevelByID(ld->id);
    if (selectBG) return;
    selectBG = plat::Shape::create();
    auto& g = selectBG->graphics();
    g.lineStyle(8, 0xFFFF66);
    g.beginFill(0xFF99DD, 0.1);
    g.drawRoundRect(0, 0, 260, 260, 5);
    g.endFill();
    selectBG->setFilters({plat::BlurFilter::make(2, 2, 1)});
    // A 260 square at -5 sticks out 5 units on each side of the 250 tile, and child index 0 keeps
    // it behind the rest.
    selectBG->setX(-5);
    selectBG->setY(-5);
    addChildAt(selectBG, 0);
}

void LevelItem::unselect() {
    if (!selectBG) return;
    removeChild(selectBG.get());
    selectBG.reset();
}
