/*
 * Measures how long a crowded 2D screen takes to compose once its caches are filled. buildScreen
 * fills the display list a single time, then BM_ComposeWarmScreen renders that same list in each
 * iteration. The renderer's running totals, read before and after the timed loop, show whether a
 * filter or text was rendered again in between.
 */
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <memory>
#include <string>

#include "platform/core/Application.h"
#include "platform/display/Bitmap.h"
#include "platform/display/GlowFilter.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/stage/StageFrame.h"

using namespace plat;

namespace {

// A busy classic screen: 300 display objects, 40 of them glowing labels, at 800 x 480.
void buildScreen(DisplayRoot& root) {
    auto tile = std::make_shared<Image>(32, 32, 0xFF8D6E63);
    auto icon = std::make_shared<Image>(48, 48, 0xFFE53935);
    int objects = 0;
    auto bg = Sprite::create();
    bg->graphics().beginFill(0, 0);
    bg->graphics().drawRect(0, 0, 800, 480);
    bg->graphics().beginBitmapFill(tile);
    bg->graphics().drawRect(0, 0, 800, 100);
    root.addChild(bg);
    ++objects;
    for (int i = 0; i < 40; ++i) {
        auto tf = TextField::create();
        TextFormat f;
        f.size = 20;
        f.color = 0xFFFFFF;
        f.bold = i % 2 == 0;
        tf->setDefaultTextFormat(f);
        tf->setAutoSize(AutoSize::Left);
        tf->setText(i % 3 == 0 ? "每日奖励 " + std::to_string(i) : "Label " + std::to_string(i) + " 01:23");
        tf->setFilters({GlowFilter::make(0x000000, 1, 2, 2, 9)});
        tf->setX((i % 5) * 160);
        // Integer division gives the row: label 7 lands in column 2, row 1, at (320, 60). The 40
        // labels fill 5 columns by 8 rows.
        tf->setY((i / 5) * 60);
        root.addChild(tf);
        ++objects;
    }
    // Each pass adds a sprite and its child bitmap, hence the step of 2. The count enters at 41
    // (background and labels) and leaves at 301 after 130 passes.
    while (objects < 300) {
        auto s = Sprite::create();
        s->graphics().lineStyle(2, 0xFFFF66);
        s->graphics().beginFill(0x3366CC, 0.6);
        s->graphics().drawRoundRect(0, 0, 40, 30, 8);
        // Positions derive from the running count, not a random source, so each run composes the
        // same picture.
        s->setX((objects * 37) % 760);
        s->setY((objects * 53) % 450);
        auto b = Bitmap::create(icon, true);
        b->setScale(0.5);
        s->addChild(b);
        root.addChild(s);
        objects += 2;
    }
}

void BM_ComposeWarmScreen(benchmark::State& state) {
    Options o;
    o.headless = true;
    Application app(o);
    std::string err;
    if (!app.init(&err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    StageFrame frame(800, 480);
    if (!frame.initGraphics(&err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    buildScreen(*frame.classic());
    for (int i = 0; i < 3; ++i) frame.renderFrame(); // warm the caches
    glFinish();
    // Taken after the warm-up, so the first rendering of texts and filters stays out of the
    // differences below.
    RenderStats before = frame.renderer().stats();
    for (auto _ : state) {
        frame.renderFrame();
        glFinish(); // count the GPU's work, not just the submission
    }
    RenderStats after = frame.renderer().stats();
    // Nothing changed between these frames: both must stay 0.
    state.counters["filter_rebuilds"] = static_cast<double>(after.filterRebuilds - before.filterRebuilds);
    state.counters["text_rebuilds"] = static_cast<double>(after.textRebuilds - before.textRebuilds);
    state.counters["draw_calls_per_frame"] =
        benchmark::Counter(static_cast<double>(after.drawCalls - before.drawCalls), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ComposeWarmScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
