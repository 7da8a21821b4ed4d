#pragma once
#include <cstdint>
#include <functional>
#include <vector>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Scheduler.h"
#include "platform/core/Signal.h"
#include "platform/display/BitmapFilter.h"
#include "platform/display/Graphics.h"
#include "platform/display/TextField.h"

// The standard text label of the classic screens: a non-selectable text field in the game's
// default font with the standard outline, an optional fit into a box and centring helpers.
class StdLabel : public plat::TextField {
public:
    static inline std::string fontName = "Tahoma";
    static inline bool defaultShadow = true;
    static inline bool embed = true;
    static inline std::string defaultAntiAlias = "advanced";
    static inline int fontSize = 10;
    static inline uint32_t fontColor = 0xFFFFFF;

    StdLabel(const std::string& text, const std::string& font = "", double size = -1, uint32_t colour = 0xFFFFFF,
             bool shadow = true, bool alignLeft = true, bool bold = false, bool italic = false);
    template <class... Args>
    static std::shared_ptr<StdLabel> create(Args&&... args) {
        return std::make_shared<StdLabel>(std::forward<Args>(args)...);
    }

    static void setupStdFormat(const std::string& font, uint32_t colour, int size, bool shadowDefault, bool embedFonts = true);
    static void setStandardFilters(plat::FilterList filters);
    static const plat::TextFormat& stdFormat();
    static const plat::FilterList& standardFilters();
    // Back to the values before start-up (tests).
    static void resetDefaults();

    // Shrinks the label uniformly so that it fits the box; a label inside it keeps its scale.
    void enforceMaxSize(double maxWidth, double maxHeight);
    void changeAlign(plat::TextAlign alignment);
    void setCenterX(double v);
    void setCenterY(double v);
    void setRight(double v);
    // With auto-centring on, the label is placed again on each remembered centre.
    void setLabelText(const std::string& text);
    void autoCorrectCentering(bool on) { autoCenter_ = on; }
    void removeMe();

    // Typing animation: the text appears one character per frame, after delayMs.
    void animate(double delayMs = 0, std::function<void()> onFinished = {});
    bool isAnimating() const;
    void finishAnim();

    // An editable field of 100 x 16 pixels.
    static std::shared_ptr<StdLabel> getInputTextField(bool singleLine, const std::string& font = "", double size = -1,
                                                       uint32_t colour = 0xFFFFFF, bool shadow = true);
    // Draws each field's bounds (in the graphics' owner's parent space) as a layout aid.
    static void drawTextfieldOutlines(const std::vector<std::shared_ptr<plat::TextField>>& fields, plat::Graphics& graphics,
                                      uint32_t lineColour = 0xAAAAAA, uint32_t fillColour = 0x333333);

private:
    void startAnim();
    void animFrame();

    bool autoCenter_ = false;
    std::optional<double> centerX_, centerY_;
    std::optional<std::string> finalText_;
    size_t shown_ = 0;
    std::function<void()> onFinished_;
    plat::Connection frameHandler_;
    std::unique_ptr<plat::TaskGroup> timers_;
};

using StdLabelPtr = std::shared_ptr<StdLabel>;
