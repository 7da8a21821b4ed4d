#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "util/gui/StdLabel.h"

// The picture button of every classic screen and popup: a smoothed picture, an optional
// caption centred on it and a brighter tint while the pointer is over it. Screens listen to
// its click event.
class BitmapButton : public plat::Sprite {
public:
    // picture: a base name of the asset store (a missing one shows the error picture).
    explicit BitmapButton(const std::string& picture, std::optional<std::string> caption = std::nullopt,
                          double fontSize = 20, uint32_t colour = 0xFFDE41, bool multiline = false);
    static std::shared_ptr<BitmapButton> create(const std::string& picture, std::optional<std::string> caption = std::nullopt,
                                                double fontSize = 20, uint32_t colour = 0xFFDE41, bool multiline = false);

    void setBitmap(const std::string& picture);
    const std::string& getBitmap() const { return picture_; }
    const StdLabelPtr& label() const { return lbl_; }
    const StdLabelPtr& getTf() const { return lbl_; }
    static void useSound(bool on) { useSound_ = on; }
    // The raised, outlined look of every caption.
    static plat::FilterList captionFilters();

    std::string id;

private:
    void build(std::optional<std::string> caption, double fontSize, uint32_t colour, bool multiline);
    void tint(double m);

    plat::BitmapPtr bitmap_;
    StdLabelPtr lbl_;
    std::string picture_;
    static inline bool useSound_ = false;
};

using BitmapButtonPtr = std::shared_ptr<BitmapButton>;
