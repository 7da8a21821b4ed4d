/*
 * Lays text out in a box and draws it from a cached texture. A change to the current text, its
 * format or the box ends in relayout(), which refreshes layout_ and marks the picture dirty.
 * Measurements read layout_, so they are current straight after a setter, before a draw.
 * renderContent() makes a new picture only when that mark is set or the on-screen scale has moved
 * to another step.
 */
#include "platform/display/TextField.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "platform/gfx/Renderer.h"
#include "platform/text/DeviceFonts.h"

namespace plat {

namespace {
std::string stripHtml(const std::string& html) {
    std::string out;
    for (size_t i = 0; i < html.size();) {
        if (html[i] == '<') {
            size_t end = html.find('>', i);
            // A '<' that is never closed drops the rest of the string.
            if (end == std::string::npos) break;
            std::string tag = html.substr(i + 1, end - i - 1);
            for (auto& ch : tag) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            // Prefix test, so "br/" and "br /" break the line as well as "br".
            if (tag.rfind("br", 0) == 0 || tag == "/p") out += '\n';
            i = end + 1;
        } else if (html[i] == '&') {
            static const std::pair<const char*, const char*> entities[] = {
                {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&nbsp;", " "}};
            bool done = false;
            for (auto& [name, value] : entities) {
                // Decoded in one pass: "&amp;lt;" gives "&lt;", because scanning resumes after the
                // "&amp;".
                if (html.compare(i, std::strlen(name), name) == 0) {
                    out += value;
                    i += std::strlen(name);
                    done = true;
                    break;
                }
            }
            // An unknown entity stays as written; only its '&' is consumed here.
            if (!done) out += html[i++];
        } else {
            out += html[i++];
        }
    }
    // A trailing paragraph end adds no empty line.
    if (!out.empty() && out.back() == '\n' && html.size() >= 4 && html.compare(html.size() - 4, 4, "</p>") == 0) out.pop_back();
    return out;
}
} // namespace

TextField::TextField() { relayout(); }

// The pointer is kept without ownership, so the fonts must outlive the field or be replaced first;
// null returns to the shared instance.
void TextField::setFonts(const DeviceFonts* fonts) {
    fonts_ = fonts;
    relayout();
}

const DeviceFonts& TextField::fonts() const { return fonts_ ? *fonts_ : DeviceFonts::instance(); }

void TextField::setText(const std::string& utf8) {
    // Like the classic runtime, setting text applies the default format to it.
    if (utf8 == text_ && format_ == defaultFormat_) return;
    text_ = utf8;
    // Also reached through appendText(), so appending drops a look given by setTextFormat().
    format_ = defaultFormat_;
    relayout();
}

void TextField::setHtmlText(const std::string& html) { setText(stripHtml(html)); }

void TextField::setDefaultTextFormat(const TextFormat& f) { defaultFormat_ = f; }

void TextField::setTextFormat(const TextFormat& f) {
    if (f == format_) return;
    format_ = f;
    relayout();
}

void TextField::setAutoSize(AutoSize a) {
    if (a == autoSize_) return;
    autoSize_ = a;
    relayout();
}

void TextField::setWordWrap(bool v) {
    if (v == wordWrap_) return;
    wordWrap_ = v;
    relayout();
}

void TextField::relayout() {
    TextBoxParams p;
    p.width = static_cast<float>(boxW_);
    p.height = static_cast<float>(boxH_);
    p.autoSize = autoSize_;
    p.wordWrap = wordWrap_;
    layout_ = fonts().layoutBox(text_, format_, p);
    // The box takes the size of the laid-out text, replacing whatever setWidth() or setHeight()
    // stored.
    if (autoSize_ != AutoSize::None) {
        boxW_ = layout_.width;
        boxH_ = layout_.height;
        // Centre and right auto-size keep that edge where it was.
        if (layout_.offsetX != 0) setX(x() + layout_.offsetX * scaleX());
    }
    pictureDirty_ = true;
    invalidate();
}

double TextField::textWidth() const { return layout_.textWidth; }
double TextField::textHeight() const { return layout_.textHeight; }
int TextField::numLines() const { return static_cast<int>(layout_.layout.lines.size()); }

double TextField::width() const { return boxW_ * std::abs(scaleX()); }
double TextField::height() const { return boxH_ * std::abs(scaleY()); }

// The inverse of width(): at scaleX 2, setWidth(300) stores a box of 150, and width() reports 300
// again. A zero scale is refused because it would divide by zero.
void TextField::setWidth(double w) {
    if (!std::isfinite(w) || w < 0 || scaleX() == 0) return;
    boxW_ = w / std::abs(scaleX());
    relayout();
}

void TextField::setHeight(double h) {
    if (!std::isfinite(h) || h < 0 || scaleY() == 0) return;
    boxH_ = h / std::abs(scaleY());
    relayout();
}

Rect TextField::contentBounds() const { return {0, 0, boxW_, boxH_}; }

void TextField::renderContent(Renderer& r, const Matrix2D& m, const ColorTransform& ct) {
    // Draw the glyphs at the size they appear on screen (screens are scaled to the display), in
    // steps of 1/8 so that a tween of the scale does not make a new picture every frame.
    double s = std::sqrt(std::abs(m.determinant()));
    // A scale of 1.3 becomes round(10.4) / 8 = 1.25. The clamp bounds the picture's size however
    // far the field is zoomed.
    double q = std::clamp(std::round(s * 8) / 8, 0.25, 4.0);
    if (q != rasterScale_) {
        rasterScale_ = q;
        pictureDirty_ = true;
    }
    if (pictureDirty_) {
        pictureDirty_ = false;
        Image picture;
        if (q == 1) {
            // At scale 1 the layout already made for measuring is drawn as it is.
            picture = fonts().render(layout_, 0);
        } else {
            // Other scales lay out a scaled copy of format and box. layout_ stays untouched, so
            // textWidth() and numLines() do not depend on the zoom.
            TextFormat f = format_;
            f.size = static_cast<float>(f.size * q);
            f.leading = static_cast<float>(f.leading * q);
            f.letterSpacing = static_cast<float>(f.letterSpacing * q);
            TextBoxParams p;
            p.width = static_cast<float>(boxW_ * q);
            p.height = static_cast<float>(boxH_ * q);
            p.wordWrap = wordWrap_;
            picture = fonts().render(fonts().layoutBox(text_, f, p), 0);
        }
        ++rasterCount_;
        ++r.stats().textRebuilds;
        if (picture.empty()) {
            // With nothing to show, the old texture must go, or the previous text would still be
            // drawn below.
            texture_.reset();
        } else if (texture_) {
            texture_->upload(picture);
        } else {
            texture_ = Texture::fromImage(picture);
        }
    }
    if (!texture_) return;
    // Dividing by q turns picture pixels back into local units: at q = 2 a picture 200 pixels wide
    // covers 100 units, which m then scales up.
    Rect dst{0, 0, texture_->width() / q, texture_->height() / q};
    r.drawQuad(*texture_, true, m, dst, Rect{0, 0, 1, 1}, ct);
}

} // namespace plat
