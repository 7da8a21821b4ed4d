#include "platform/stage/StageFrame.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Application.h"

namespace plat {

StageFrame::StageFrame(double width, double height)
    : width_(width), height_(height), windowW_(width), windowH_(height), classic_(DisplayRoot::create(width, height)) {}

StageFrame* StageFrame::current_ = nullptr;

StageFrame::~StageFrame() {
    app_ = nullptr;
    if (current_ == this) current_ = nullptr;
}

StageFrame* StageFrame::current() { return current_; }

bool StageFrame::initGraphics(std::string* error) { return renderer_.init(error); }

bool StageFrame::attach(Application& app, std::string* error) {
    if (!initGraphics(error)) return false;
    resize(app.width(), app.height());
    renderConn_ = app.render.scoped([this] { renderFrame(); });
    pointerConn_ = app.pointerEvent.scoped([this](const PointerEvent& e) { pointer(e); });
    resizeConn_ = app.resized.scoped([this](int w, int h) { resize(w, h); });
    current_ = this;
    app_ = &app;
    keepUnchanged_ = !app.headless();
    return true;
}

void StageFrame::resize(double w, double h) {
    if (!(w >= 1 && h >= 1)) return;
    windowW_ = w;
    windowH_ = h;
    drawnW_ = -1; // draw the next frame in full
    viewChanged.emit();
}

bool StageFrame::setScaleMode(const std::string& mode) {
    if (mode != "noScale" && mode != "showAll" && mode != "exactFit" && mode != "noBorder") return false;
    scaleMode_ = mode;
    drawnW_ = -1;
    viewChanged.emit();
    return true;
}

Matrix2D StageFrame::classicView() const {
    if (width_ <= 0 || height_ <= 0) return {};
    const double sx = windowW_ / width_, sy = windowH_ / height_;
    if (sx == 1 && sy == 1) return {};
    if (scaleMode_ == "exactFit") return Matrix2D::scaling(sx, sy);
    const double s = scaleMode_ == "noBorder" ? std::max(sx, sy) : std::min(sx, sy);
    return Matrix2D{s, 0, 0, s, (windowW_ - s * width_) / 2, (windowH_ - s * height_) / 2};
}

void StageFrame::stageToWindow(double x, double y, double* wx, double* wy) const { classicView().apply(x, y, wx, wy); }

void StageFrame::windowToStage(double x, double y, double* sx, double* sy) const {
    classicView().inverted().apply(x, y, sx, sy);
}

Rect StageFrame::windowInStage() const {
    double x0, y0, x1, y1;
    windowToStage(0, 0, &x0, &y0);
    windowToStage(windowW_, windowH_, &x1, &y1);
    return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

void StageFrame::setHudLayer(const std::shared_ptr<HudLayer>& layer) {
    hud_ = layer;
    drawnW_ = -1;
    toHud_.clear();
}

bool StageFrame::makeKey() {
    key_.clear();
    if (view3D_) {
        if (!view3DKey_) return false;
        view3DKey_(key_);
    }
    key_.add(static_cast<uint32_t>(0x48554400)); // the HUD layer's part
    if (auto hud = hud_.lock()) hud->addToKey(key_);
    return true;
}

void StageFrame::drawAside(DisplayObjectPtr object) {
    if (object) aside_.push_back(std::move(object));
}

void StageFrame::drawNextAside() {
    if (aside_.empty()) return;
    DisplayObjectPtr object = std::move(aside_.front());
    aside_.pop_front();
    renderer_.beginFrame(static_cast<int>(windowW_), static_cast<int>(windowH_));
    RenderTargetPtr target = renderer_.acquireTarget(1, 1);
    if (target->valid()) {
        renderer_.pushTarget(*target);
        object->render(renderer_, Matrix2D{}, ColorTransform{});
        renderer_.popTarget();
    }
    renderer_.releaseTarget(std::move(target));
}

void StageFrame::renderFrame() {
    if (!renderer_.ready()) return;
    // Before the test for an unchanged frame: a kept frame still draws its object aside.
    drawNextAside();
    // Headless runs draw every frame and need no key.
    const bool known = keepUnchanged_ && makeKey();
    // Nothing changed since the last drawn frame, at the same size: that frame is still right.
    if (known && app_ && drawnKeyValid_ && key_ == drawnKey_ && !classic_->needsRender() && drawnW_ == windowW_ &&
        drawnH_ == windowH_ && !app_->fullFrameDue()) {
        app_->keepLastFrame();
        ++kept_;
        return;
    }
    drawnKey_.swap(key_);
    drawnKeyValid_ = known;
    drawnW_ = windowW_;
    drawnH_ = windowH_;
    ++drawn_;
    // The view's own passes go first: the frame's clear and everything drawn into the window
    // then reach the driver as one pass.
    if (view3D_ && view3DPrepare_) view3DPrepare_(static_cast<int>(windowW_), static_cast<int>(windowH_));
    renderer_.beginFrame(static_cast<int>(windowW_), static_cast<int>(windowH_));
    renderer_.clear(((background_ >> 16) & 0xFF) / 255.0, ((background_ >> 8) & 0xFF) / 255.0, (background_ & 0xFF) / 255.0, 1);
    if (view3D_) {
        // The view draws with depth; it starts from a clean depth and stencil buffer.
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        view3D_(renderer_);
        // The view may have changed any GL state; the 2D layers set what they need.
        renderer_.restoreTarget();
    }
    if (auto hud = hud_.lock()) hud->render(renderer_);
    classic_->renderAll(renderer_, classicView());
    renderer_.flush();
}

void StageFrame::pointer(const PointerEvent& e) {
    using P = PointerEvent::Phase;
    // The classic list may drop the HUD layer inside a handler; keep it for this event.
    auto hud = hud_.lock();
    double x, y;
    windowToStage(e.x, e.y, &x, &y);
    if (e.phase == P::Down) {
        bool consumed = classic_->pointerDown(x, y, e.touch);
        toHud_[e.id] = !consumed;
        if (!consumed && hud) hud->pointer(e);
        return;
    }
    if (e.phase == P::Move) {
        classic_->pointerMove(x, y);
        auto it = toHud_.find(e.id);
        if (it != toHud_.end() && it->second && hud) hud->pointer(e);
        return;
    }
    classic_->pointerUp(x, y, e.touch);
    auto it = toHud_.find(e.id);
    bool forward = it != toHud_.end() && it->second;
    if (it != toHud_.end()) toHud_.erase(it);
    if (forward && hud) hud->pointer(e);
}

} // namespace plat
