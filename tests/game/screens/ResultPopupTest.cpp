#include "ScreensFixture.h"

#include "dataDef/MedalData.h"
#include "ui/LevelResultPanel.h"
#include "ui/OilMeter.h"

// The result popup on the screen layer, from a completion that the saved progress has just
// taken (as the run does: the store hears it first).
class ResultPopupTest : public ScreensFixture {
protected:
    // Not eighteen: the last course is the catalogue's.
    int numCourses() const override { return 7; }
    void SetUp() override {
        ScreensFixture::SetUp();
        // The first course's silver unlocks a paint, and gold inherits it; bronze unlocks none.
    // The limits are 70 % of the file's seconds: gold 21 s, silver 28 s, bronze 35 s.
        LevelData::resetForTests();
        std::string xml = "<levels><config/>";
        for (int i = 0; i < numCourses(); ++i)
            xml += "<level id=\"C" + std::to_string(10 + i) + "\" descr=\"Course\"><medals><g time=\"30\"/>"
                   "<s time=\"40\" unlock=\"fast_fire\"/><b time=\"50\"/></medals><environment>desert</environment></level>";
        xml += "</levels>";
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(xml.c_str()));
        LevelData::init(doc);
        TorvexBrovik::setState(TorvexBrovik::GAME);
    }
    std::shared_ptr<LevelResultPanel> complete(int index, int ms) {
        auto r = std::make_shared<LevelResult>(LevelData::getLevel(index));
        r->stopWatchTime = ms;
        persistent->onLevelComplete(*r);
        auto panel = std::make_shared<LevelResultPanel>(r);
        layer().popUp(panel, false);
        advance(600); // slid in
        return panel;
    }
    void passes(int n) {
        for (int i = 0; i < n; ++i) Updater::getInstance().pass();
    }
};

TEST_F(ResultPopupTest, RecordMedalAndUnlockMatrix) {
    struct Case {
        const char* name;
        int storedBest; // 0: none
        int finalMs;
        double gasBefore;
        const char* medal;
        const char* bonus;
        bool recordIcon, unlockPicture;
        double gasAfter;
    };
    const Case cases[] = {
        {"first gold: record, paint", 0, 20000, 50, "medal_g", "+10L", true, true, 60},
        {"gold at 95 litres fills to the top", 0, 20000, 95, "medal_g", "+10L", true, true, 100},
        {"first silver: record, paint", 0, 25000, 50, "medal_s", "+5L", true, true, 55},
        {"first bronze: record, no paint", 0, 33000, 50, "medal_b", "+2L", true, false, 52},
        {"no medal, best so far: nothing", 0, 40000, 50, "medal_none", "+0L", false, false, 50},
        {"gold but not a record", 15000, 20000, 50, "medal_g", "+0L", false, false, 50},
        {"gold record, paint already owned", 25000, 20000, 50, "medal_g", "+10L", true, false, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        persistent->clearData();
        if (c.storedBest) saveResult(0, c.storedBest);
        Persistent::setGas(c.gasBefore);
        auto panel = complete(0, c.finalMs);
        EXPECT_EQ(panel->medalPicture(), c.medal);
        EXPECT_EQ(panel->oilBonusLabel()->text(), c.bonus);
        EXPECT_EQ(static_cast<bool>(panel->recordIcon()), c.recordIcon);
        EXPECT_EQ(static_cast<bool>(panel->unlockCar()), c.unlockPicture);
        EXPECT_DOUBLE_EQ(Persistent::getGas(), c.gasAfter);
        // Saved at once: a restart keeps the bonus.
        openProgress();
        EXPECT_DOUBLE_EQ(Persistent::getGas(), c.gasAfter);
        // The medal shows 5 frames later; the gauge then fills to the oil after the bonus.
        EXPECT_FALSE(panel->medal()->visible());
        passes(LevelResultPanel::SHOW_DELAY_FRAMES + 1);
        EXPECT_TRUE(panel->medal()->visible());
        advance(2500);
        if (panel->unlockCar()) {
            EXPECT_TRUE(panel->unlockCar()->visible());
        }
        EXPECT_EQ(panel->oilMeter()->oilTF()->text(), std::to_string(static_cast<int>(c.gasAfter)) + "L");
        layer().popClose();
        advance(600);
    }
}

TEST_F(ResultPopupTest, TimesAndMedalTable) {
    auto r = std::make_shared<LevelResult>(LevelData::getLevel(0));
    r->stopWatchTime = 75400;
    r->bonusTime = 6000;
    persistent->onLevelComplete(*r);
    auto panel = std::make_shared<LevelResultPanel>(r);
    EXPECT_EQ(panel->timeTexts(), (std::vector<std::string>{"01:15", "00:06", "01:09"}));
    const auto& ld = *LevelData::getLevel(0);
    EXPECT_EQ(panel->medalTable()->text(), ld.medalGold.formatMedalValues() + "\n" + ld.medalSilver.formatMedalValues() +
                                               "\n" + ld.medalBronze.formatMedalValues());
}

TEST_F(ResultPopupTest, ButtonActions) {
    struct Case {
        const char* button;
        int index;
        const char* nextPicture;
        const char* state;
        int selected; // the course of the new run; -1: no run
    };
    const int last = numCourses() - 1;
    const Case cases[] = {
        {"menu", 3, "btnNext", "main", -1},
        {"next", 3, "btnNext", "game", 4},
        {"retry", 3, "btnNext", "game", 3},
        {"next", last, "btnContinue", "level_select", -1},
        {"retry", last, "btnContinue", "game", last},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.button << " on course " << c.index);
        TorvexBrovik::setState(TorvexBrovik::GAME);
        LevelData::selectedLevel = nullptr;
        auto panel = complete(c.index, 60000);
        EXPECT_EQ(panel->nextPicture(), c.nextPicture);
        const std::string b = c.button;
        click(b == "menu" ? panel->menuButton() : b == "next" ? panel->nextButton() : panel->retryButton());
        EXPECT_EQ(TorvexBrovik::state(), "game"); // the action waits for the slide out
        advance(600);
        EXPECT_EQ(TorvexBrovik::state(), c.state);
        if (c.selected >= 0) {
            ASSERT_TRUE(LevelData::selectedLevel);
            EXPECT_EQ(LevelData::selectedLevel->index, c.selected);
        }
    }
}

TEST_F(ResultPopupTest, GaugeIsScaledOnceWithThePopup) {
    for (double height : {480.0, 720.0, 1080.0}) {
        SCOPED_TRACE(height);
        TorvexBrovik::setScreenSize(height * 5 / 3, height);
        auto r = std::make_shared<LevelResult>(LevelData::getLevel(0));
        LevelResultPanel panel(r);
        // The classic screens' gauge is half size on the screen; in the popup it is too.
        OilMeter alone(50, 100);
        EXPECT_NEAR(panel.oilMeter()->scaleX() * panel.scaleX(), alone.scaleX(), 1e-9);
    }
}
