/*
 * Checks how StdLabel fits its text into a box, which font, size and filters a new label takes,
 * and how it keeps its position when its text changes. The defaults for new labels are static and
 * shared by all tests here, so the fixture restores them after each one.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/display/DropShadowFilter.h"
#include "platform/display/GlowFilter.h"
#include "util/gui/StdLabel.h"

class LabelTest : public ::testing::Test {
protected:
    // The format test changes the shared defaults and itself begins by expecting the untouched
    // ones, so without this the results would depend on the order of the tests.
    void TearDown() override { StdLabel::resetDefaults(); }
};

// Example: 600 wide at scale 0.5 shows as 300, the box allows 230, so the scale becomes 0.5 * 230
// / 300. The tighter side decides: 100 x 60 is narrow enough, but its height halves it. At 0.5, a
// 300 x 20 label already fits and is not enlarged.
TEST_F(LabelTest, FitIntoABoxShrinksUniformlyAndNeverGrows) {
    struct Case {
        double w, h, startScale, maxW, maxH, scale;
    };
    // The ratio is taken from the label's current (scaled) size and multiplies the scale it
    // has, so a label that was scaled before still ends on its box's edge, never beyond it.
    const Case cases[] = {{300, 20, 1, 230, 30, 230.0 / 300},       {100, 60, 1, 230, 30, 0.5},
                          {200, 20, 1, 230, 30, 1},                 {460, 60, 1, 230, 30, 0.5},
                          {300, 20, 2, 230, 30, 230.0 / 300},       {600, 20, 0.5, 230, 30, 0.5 * 230 / 300},
                          {100, 10, 2, 230, 30, 2},                 {300, 20, 0.5, 230, 30, 0.5}};
    for (const auto& c : cases) {
        auto label = StdLabel::create("x", "", 20);
        // Automatic sizing would replace the width and height set below with those of the text.
        label->setAutoSize(plat::AutoSize::None);
        label->setWidth(c.w);
        label->setHeight(c.h);
        label->setScale(c.startScale);
        label->enforceMaxSize(c.maxW, c.maxH);
        EXPECT_NEAR(label->scaleX(), c.scale, 1e-9) << c.w << "x" << c.h << " at " << c.startScale;
        EXPECT_DOUBLE_EQ(label->scaleY(), label->scaleX());
        EXPECT_LE(label->width(), c.maxW + 1e-9);
        EXPECT_LE(label->height(), c.maxH + 1e-9);
        // A label that had to shrink must touch the box on at least one side: 100 x 60 ends at 50
        // x 30, exactly the allowed height.
        if (c.scale != c.startScale) {
            EXPECT_NEAR(std::max(label->width() / c.maxW, label->height() / c.maxH), 1, 1e-9) << "on the box's edge";
        }
    }
}

TEST_F(LabelTest, StartUpFormatAndOutline) {
    // Before start-up: a sized label uses "Tahoma" and the drop shadow.
    auto before = StdLabel::create("a", "", 20);
    EXPECT_EQ(before->defaultTextFormat().font, "Tahoma");
    ASSERT_EQ(before->filters().size(), 1u);
    EXPECT_TRUE(dynamic_cast<const plat::DropShadowFilter*>(before->filters()[0].get()));

    StdLabel::setupStdFormat("_sans", 0xFFFFFF, 11, true);
    StdLabel::setStandardFilters({plat::GlowFilter::make(0x000000, 1, 2, 2, 9)});
    auto sized = StdLabel::create("a", "", 20);
    EXPECT_EQ(sized->defaultTextFormat().font, "_sans");
    // The label's own size wins over the standard 11, while the font comes from the standard
    // format.
    EXPECT_EQ(sized->defaultTextFormat().size, 20);
    ASSERT_EQ(sized->filters().size(), 1u);
    EXPECT_TRUE(dynamic_cast<const plat::GlowFilter*>(sized->filters()[0].get()));
    // The last argument turns the filters off for this one label, although the default is on.
    EXPECT_TRUE(StdLabel::create("a", "", 20, 0xFFFFFF, false)->filters().empty());
    EXPECT_FALSE(sized->selectable());

    // Neither font nor size: the standard format; without the shadow default, no outline.
    StdLabel::setupStdFormat("_sans", 0xFFFFFF, 11, false);
    auto plain = StdLabel::create("a");
    EXPECT_EQ(plain->defaultTextFormat().size, 11);
    EXPECT_TRUE(plain->filters().empty());
}

TEST_F(LabelTest, CentringFollowsTheTextWhenAutoCentringIsOn) {
    auto label = StdLabel::create("short", "", 20);
    label->autoCorrectCentering(true);
    label->setCenterX(400);
    label->setLabelText("a much longer text than before");
    // The longer text widens the label, so x has to move left to keep the middle at 400.
    EXPECT_NEAR(label->x() + label->width() / 2, 400, 1e-9);
    label->setRight(100);
    EXPECT_NEAR(label->x() + label->width(), 100, 1e-9);
}
