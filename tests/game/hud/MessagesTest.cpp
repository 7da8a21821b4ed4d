/*
 * Sends bonus events into a started run through BrovikEventDispatcher and checks the texts the HUD
 * shows for them. An event first raises hud->queuedMessages(); later frames turn the queue into
 * ScorePopup children of the HUD, which popups() collects and startTicks() stamps with the
 * updater's tick. The "death" event takes another way: it queues nothing and sets hud->stuckText()
 * at once. That test also reads the text files in the folder named by TORVEX_ASSET_DIR.
 */
#include <set>

#include "HudFixture.h"

#include "BrovikEventDispatcher.h"
#include "game/level/Level.h"
#include "game/level/pickups/PortalPickup.h"
#include "game/level/pickups/ScorePickup.h"
#include "game/level/vehicle/Vehicle.h"
#include "ui/hud/ScorePopup.h"
#include "util/data/Formatter.h"

namespace {
// A course object that an "explode" event credits with its score.
class Scored : public LevelObject {
public:
    explicit Scored(int score) : score_(score) {}
    int getScore() const override { return score_; }

private:
    int score_;
};
} // namespace

class MessagesTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        startRun();
        untilStarted();
    }
    // Keeps the order of the HUD's children, which is why the tests read back() as the newest
    // popup.
    std::vector<std::shared_ptr<ScorePopup>> popups() {
        std::vector<std::shared_ptr<ScorePopup>> out;
        for (const auto& c : hud->children())
            if (auto p = std::dynamic_pointer_cast<ScorePopup>(c)) out.push_back(p);
        return out;
    }
    Vehicle* vehicle() { return run->game().getLevel()->getVehicle(); }
    // Frames until n popups have started, noting the updater's tick at each start.
    std::vector<int> startTicks(size_t n, int maxFrames = 200) {
        std::vector<int> ticks;
        // Starts empty on each call, so a popup already standing is counted at the first frame.
        std::set<ScorePopup*> seen;
        // Gives up after maxFrames, so fewer than n ticks may come back; callers must check the
        // count.
        for (int i = 0; i < maxFrames && ticks.size() < n; ++i) {
            run->frame();
            for (const auto& p : popups())
                if (seen.insert(p.get()).second) ticks.push_back(Updater::getInstance().getTick());
        }
        return ticks;
    }
};

TEST_F(MessagesTest, EachBonusEventGetsItsText) {
    ScorePickup pickup;
    PortalPickup portal;
    // Scores show as whole thousands, cut and not rounded: 1500 gives "1s", 3000 gives "3s", and 0
    // gives no message.
    Scored none(0), small(1500), big(3000);
    struct Case {
        LevelObject* object;
        const char* type;
        std::string text; // "": no message
        int lines;
    };
    const Case cases[] = {
        {&pickup, "pickup", "2s", 1},
        {&none, "explode", "", 0},
        {&small, "explode", "1s", 1},
        {&big, "explode", "3s", 1},
        {vehicle(), "front_flip", "Front flip\n0x", 2},
        {vehicle(), "back_flip", "Back flip\n0x", 2},
        {vehicle(), "death", "", 0},
        {vehicle(), "reached_goal", "GOAL!\n", 2}, // and the stopwatch at that moment
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // The table can't hold the goal time, since the frames of the earlier cases move the
        // stopwatch on. It is read just before the event.
        const std::string text =
            c.text == "GOAL!\n" ? c.text + Formatter::formatTimeNoMillis(run->game().levelResult()->getTempTime()) : c.text;
        BrovikEventDispatcher::onLevelObjectEvent(c.object, c.type);
        EXPECT_EQ(hud->queuedMessages(), c.text.empty() ? 0u : 1u);
        if (c.text.empty()) continue;
        auto before = popups().size();
        // One more than stands now, because startTicks counts the standing popups too.
        auto ticks = startTicks(before + 1);
        auto shown = popups();
        ASSERT_GT(shown.size(), before);
        EXPECT_EQ(shown.back()->textField()->text(), text);
        EXPECT_DOUBLE_EQ(shown.back()->x, W / 2);
        EXPECT_DOUBLE_EQ(shown.back()->y, H / 6);
        frames(120); // each popup takes itself away after 1.1 s
        EXPECT_TRUE(popups().empty());
    }
}

TEST_F(MessagesTest, OneMessageStartsEveryNinthFrameInTheOrderOfTheEvents) {
    ScorePickup pickup;
    Scored big(3000);
    BrovikEventDispatcher::onLevelObjectEvent(&pickup, "pickup");
    BrovikEventDispatcher::onLevelObjectEvent(&big, "explode");
    BrovikEventDispatcher::onLevelObjectEvent(&pickup, "pickup");
    EXPECT_EQ(hud->queuedMessages(), 3u);
    const auto ticks = startTicks(3);
    ASSERT_EQ(ticks.size(), 3u);
    // Starts are tied to the updater's tick and not to the moment of the event. With a period of
    // 9, events sent at tick 20 would start at 27, 36 and 45.
    EXPECT_EQ(ticks[0] % GameHud::MESSAGE_EVERY, 0);
    EXPECT_EQ(ticks[1] - ticks[0], GameHud::MESSAGE_EVERY);
    EXPECT_EQ(ticks[2] - ticks[1], GameHud::MESSAGE_EVERY);
}

TEST_F(MessagesTest, QueuedMessageWaitsForTheEndOfAPause) {
    ScorePickup pickup;
    // Queued in the frame before the pause: it starts only after the run goes on.
    while ((Updater::getInstance().getTick() + 1) % GameHud::MESSAGE_EVERY == 0) run->frame();
    // The loop above has stepped off a tick just before a start. With a period of 9, tick 17 moves
    // to 18, so the next frame is 19 and leaves the message queued.
    BrovikEventDispatcher::onLevelObjectEvent(&pickup, "pickup");
    tapOn(hud->pauseBtn());
    frames(60);
    // Sixty frames span several message periods, so only the pause can be holding the message
    // back.
    EXPECT_TRUE(popups().empty());
    EXPECT_EQ(hud->queuedMessages(), 1u);
    auto panel = shownPopup();
    ASSERT_TRUE(panel);
    hud->onPausePanel("resume");
    const auto ticks = startTicks(1);
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_EQ(popups().back()->textField()->text(), "2s");
}

TEST_F(MessagesTest, StuckTextShowsOnOneLineShrunkToItsBoxForThirtyFrames) {
    const std::string assets = std::getenv("TORVEX_ASSET_DIR");
    struct Case {
        const char* texts;
        std::string text;
        bool shrunk; // too wide for its box at size 80
    };
    const Case cases[] = {
        {"copy_en.xml", "Car stuck!", true},
        {"copy_cn.xml", "赛车卡住了！", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts);
        pugi::xml_document texts;
        ASSERT_TRUE(texts.load_file((assets + "/" + c.texts).c_str()));
        // Set before the event, so that the text it brings up is in this language.
        Localization::setTranslations(texts);
        BrovikEventDispatcher::onLevelObjectEvent(vehicle(), "death");
        auto text = hud->stuckText();
        ASSERT_TRUE(text);
        EXPECT_EQ(text->text(), c.text);
        EXPECT_DOUBLE_EQ(text->x, W / 2);
        EXPECT_DOUBLE_EQ(text->y, H / 2);
        EXPECT_EQ(text->boxWidth(), 250);
        EXPECT_EQ(text->boxHeight(), 150);
        EXPECT_EQ(text->fontSize(), 80);
        const plat::Rect r = text->textBounds();
        const double size = text->drawnFontSize();
        EXPECT_EQ(size < 80, c.shrunk) << size;
        // A second line would make the height about twice the font size. At a drawn size of 50 the
        // limit is 75, and two lines would need about 100.
        EXPECT_LT(r.height, 1.5 * size) << "one line";
        EXPECT_GT(r.width, 150) << "and no smaller than it needs";
        EXPECT_LE(r.x + r.width, 250);
        EXPECT_GE(r.x, 0);
        // Still there after the 30th frame and gone after the 31st, which pins the duration from
        // both sides.
        frames(30);
        ASSERT_TRUE(hud->stuckText());
        frames(1);
        EXPECT_FALSE(hud->stuckText());
    }
    // The translations are static and outlast the test, so English is put back for the tests that
    // follow.
    pugi::xml_document texts;
    ASSERT_TRUE(texts.load_file((assets + "/copy_en.xml").c_str()));
    Localization::setTranslations(texts);
}
