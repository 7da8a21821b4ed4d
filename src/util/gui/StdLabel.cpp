/*
 * Sets up text fields from either explicit arguments or a shared standard format, and adds
 * fitting, centring and a typing effect. The shared format and filters are read while a label is
 * constructed, so changing them later leaves existing labels as they are. The typing effect runs
 * from animate() through an optional timer to startAnim(), then one animFrame() per frame until
 * finishAnim() puts the whole text in place and calls the callback.
 */
#include "util/gui/StdLabel.h"

#include "platform/core/Application.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/DropShadowFilter.h"
#include "platform/text/Utf8.h"
#include "util/gui/ScreenTime.h"

namespace {
struct Defaults {
    plat::TextFormat format = [] {
        plat::TextFormat f;
        f.font = "_sans";
        f.size = 11;
        f.color = 0xFFFFFF;
        return f;
    }();
    plat::FilterList filters = {plat::DropShadowFilter::make(1, 45, 0x000000, 1, 0, 0, 2)};
};
Defaults& defaults() {
    static Defaults d;
    return d;
}
} // namespace

StdLabel::StdLabel(const std::string& text, const std::string& font, double size, uint32_t colour, bool shadow,
                   bool alignLeft, bool bold, bool italic) {
    plat::TextFormat format;
    // A font or a size is enough to choose the explicit format. With neither, the shared format is
    // taken whole, and the colour, bold and italic arguments have no effect.
    if (!font.empty() || size != -1) {
        format.font = font.empty() ? fontName : font;
        format.color = colour;
        format.size = static_cast<float>(size);
        format.bold = bold;
        format.italic = italic;
    } else {
        format = defaults().format;
        // The shared switch can turn the shadow off but not on, and it counts just for labels in
        // the standard format.
        if (!defaultShadow) shadow = false;
    }
    setDefaultTextFormat(format);
    if (format.font != "Tahoma" && format.font != "_sans") {
        embedFonts = embed;
        antiAliasType = "advanced";
    }
    setSelectable(false);
    if (alignLeft) setAutoSize(plat::AutoSize::Left);
    if (shadow) setFilters(defaults().filters);
    setText(text);
}

// The values go to two places: explicit labels without a font read fontName, while standard labels
// read the format stored in defaults().
void StdLabel::setupStdFormat(const std::string& font, uint32_t colour, int size, bool shadowDefault, bool embedFonts) {
    fontName = font;
    fontColor = colour;
    fontSize = size;
    embed = embedFonts;
    defaultShadow = shadowDefault;
    plat::TextFormat f;
    f.font = font;
    f.color = colour;
    f.size = static_cast<float>(size);
    defaults().format = f;
}

void StdLabel::setStandardFilters(plat::FilterList filters) { defaults().filters = std::move(filters); }
const plat::TextFormat& StdLabel::stdFormat() { return defaults().format; }
const plat::FilterList& StdLabel::standardFilters() { return defaults().filters; }

void StdLabel::resetDefaults() {
    defaults() = Defaults{};
    fontName = "Tahoma";
    defaultShadow = true;
    embed = true;
    fontSize = 10;
    fontColor = 0xFFFFFF;
}

void StdLabel::enforceMaxSize(double maxWidth, double maxHeight) {
    // A box without a positive width and height means no limit; this also keeps zero out of the
    // divisions below.
    if (maxWidth <= 0 || maxHeight <= 0) return;
    const double rx = width() / maxWidth;
    const double ry = height() / maxHeight;
    // The tighter side decides. A 200 x 30 label in a 100 x 20 box has rx = 2 and ry = 1.5, so f =
    // 0.5 and it becomes 100 x 15.
    if (rx > 1 || ry > 1) {
        // width() already includes the current scale, so the new factor multiplies it.
        const double f = 1 / (rx > ry ? rx : ry);
        setScaleX(scaleX() * f);
        setScaleY(scaleY() * f);
    }
}

void StdLabel::changeAlign(plat::TextAlign alignment) {
    plat::TextFormat f = defaultTextFormat();
    f.align = alignment;
    setDefaultTextFormat(f);
}

void StdLabel::setCenterX(double v) {
    setX(v - width() / 2);
    // The centre is remembered only while auto-centring is on, so autoCorrectCentering(true) has
    // to come before this call for setLabelText() to use it.
    if (autoCenter_) centerX_ = v;
}

void StdLabel::setCenterY(double v) {
    setY(v - height() / 2);
    if (autoCenter_) centerY_ = v;
}

void StdLabel::setRight(double v) { setX(v - width()); }

void StdLabel::setLabelText(const std::string& t) {
    setText(t);
    if (!autoCenter_) return;
    // The width has changed with the new text, so the left edge is worked out again from the
    // stored centre.
    if (centerX_) setX(*centerX_ - width() / 2);
    if (centerY_) setY(*centerY_ - height() / 2);
}

void StdLabel::removeMe() {
    if (auto* p = parent()) p->removeChild(this);
}

void StdLabel::animate(double delayMs, std::function<void()> onFinished) {
    finalText_ = text();
    shown_ = 0;
    onFinished_ = std::move(onFinished);
    setText("");
    if (delayMs <= 0) {
        startAnim();
        return;
    }
    // The scheduler is fetched for a delayed start only, so an animation without delay works where
    // ScreenTime has none to give.
    if (!timers_) timers_ = std::make_unique<plat::TaskGroup>(ScreenTime::scheduler());
    timers_->setTimeout(delayMs, [this] { startAnim(); });
}

void StdLabel::startAnim() {
    if (frameHandler_.connected()) return;
    // Without a running application there are no frames to drive the typing, and the text stays
    // empty until finishAnim() is called.
    if (auto* app = plat::Application::current()) frameHandler_ = app->enterFrame.scoped([this] { animFrame(); });
}

void StdLabel::animFrame() {
    if (!finalText_) return;
    // Whole characters, not bytes: the texts are UTF-8 and often Chinese.
    const auto chars = plat::decodeUtf8(*finalText_);
    // The text "ab" shows "_", then "a_", and the third frame lands here and shows "ab". An empty
    // text finishes on its first frame.
    if (shown_ >= chars.size()) {
        finishAnim();
        return;
    }
    setText(plat::encodeUtf8(std::u32string(chars.begin(), chars.begin() + shown_)) + "_");
    ++shown_;
}

bool StdLabel::isAnimating() const {
    // This holds during the start delay too, when shown_ is still 0.
    return finalText_ && shown_ < plat::decodeUtf8(*finalText_).size();
}

void StdLabel::finishAnim() {
    if (!finalText_) return;
    setText(*finalText_);
    shown_ = plat::decodeUtf8(*finalText_).size();
    frameHandler_ = {};
    if (timers_) timers_->cancelAll();
    // The callback is taken out of the member before it runs, so a second finishAnim() does not
    // call it again, and a callback that starts a new animation does not lose the new one's
    // callback.
    auto done = std::move(onFinished_);
    onFinished_ = nullptr;
    if (done) done();
}

std::shared_ptr<StdLabel> StdLabel::getInputTextField(bool singleLine, const std::string& font, double size,
                                                      uint32_t colour, bool shadow) {
    // The last argument turns left auto-sizing off, so the fixed width and height set below are
    // not tied to the text.
    auto field = create("", font, size, colour, shadow, false);
    field->type = "input";
    field->setSelectable(true);
    field->setWidth(100);
    field->setHeight(16);
    field->setMultiline(!singleLine);
    field->setWordWrap(!singleLine);
    return field;
}

void StdLabel::drawTextfieldOutlines(const std::vector<std::shared_ptr<plat::TextField>>& fields, plat::Graphics& graphics,
                                     uint32_t lineColour, uint32_t fillColour) {
    for (const auto& f : fields) {
        if (!f) continue;
        graphics.lineStyle(1, lineColour);
        graphics.beginFill(fillColour, 0.5);
        graphics.drawRect(f->x(), f->y(), f->width(), f->height());
        graphics.endFill();
    }
}
