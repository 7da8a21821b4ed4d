#include <gtest/gtest.h>

#include "platform/display/DropShadowFilter.h"
#include "platform/display/GlowFilter.h"
#include "util/gui/StdLabel.h"

class LabelTest : public ::testing::Test {
protected:
    void TearDown() override { StdLabel::resetDefaults(); }
};

TEST_F(LabelTest, FitIntoABoxShrinksUniformlyAndNeverGrows) {
    struct Case {
        double w, h, maxW, maxH, scale;
    };
    const Case cases[] = {{300, 20, 230, 30, 230.0 / 300}, {100, 60, 230, 30, 0.5}, {200, 20, 230, 30, 1},
                          {460, 60, 230, 30, 0.5}};
    for (const auto& c : cases) {
        auto label = StdLabel::create("x", "", 20);
        label->setAutoSize(plat::AutoSize::None);
        label->setWidth(c.w);
        label->setHeight(c.h);
        label->enforceMaxSize(c.maxW, c.maxH);
        EXPECT_NEAR(label->scaleX(), c.scale, 1e-9) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(label->scaleY(), label->scaleX());
        EXPECT_LE(label->width(), c.maxW + 1e-9);
        EXPECT_LE(label->height(), c.maxH + 1e-9);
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
    EXPECT_EQ(sized->defaultTextFormat().size, 20);
    ASSERT_EQ(sized->filters().size(), 1u);
    EXPECT_TRUE(dynamic_cast<const plat::GlowFilter*>(sized->filters()[0].get()));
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
    EXPECT_NEAR(label->x() + label->width() / 2, 400, 1e-9);
    label->setRight(100);
    EXPECT_NEAR(label->x() + label->width(), 100, 1e-9);
}
