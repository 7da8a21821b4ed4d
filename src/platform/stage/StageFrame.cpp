#include "platform/stage/StageFrame.h"

#include <GLES3/gl3.h>

#include "platform/core/Application.h"

namespace plat {

StageFrame::StageFrame(double width, double height)
    : width_(width), height_(height), classic_(DisplayRoot::create(width, height)) {}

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
    width_ = w;
    height_ = h;
    classic_->setStageSize(w, h);
}

void StageFrame::setHudLayer(const std::shared_ptr<HudLayer>& layer) {
    hud_ = layer;
    drawnW_ = -1;
    toHud_.clear();
}

void StageFrame::renderFrame() {
    if (!renderer_.ready()) return;
    // Only the classic list, unchanged and at the same size: the last frame is still right.
    if (keepUnchanged_ && app_ && !view3D_ && !hud_.lock() && !classic_->needsRender() && drawnW_ == width_ &&
        drawnH_ == height_ && !app_->fullFrameDue()) {
        app_->keepLastFrame();
        ++kept_;
        return;
    }
    drawnW_ = width_;
    drawnH_ = height_;
    ++drawn_;
    renderer_.beginFrame(static_cast<int>(width_), static_cast<int>(height_));
    renderer_.clear(((background_ >> 16) & 0xFF) / 255.0, ((background_ >> 8) & 0xFF) / 255.0, (background_ & 0xFF) / 255.0, 1);
    if (view3D_) {
        // The view draws with depth; it starts from a clean depth and stencil buffer.
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        view3D_(renderer_);
        // The view may have changed any GL state; the 2D layers set what they need.
        renderer_.restoreTarget();
    }
    if (auto hud = hud_.lock()) hud->render(renderer_);
    classic_->renderAll(renderer_);
    renderer_.flush();
}

void StageFrame::pointer(const PointerEvent& e) {
    using P = PointerEvent::Phase;
    // The classic list may drop the HUD layer inside a handler; keep it for this event.
    auto hud = hud_.lock();
    if (e.phase == P::Down) {
        bool consumed = classic_->pointerDown(e.x, e.y, e.touch);
        toHud_[e.id] = !consumed;
        if (!consumed && hud) hud->pointer(e);
        return;
    }
    if (e.phase == P::Move) {
        classic_->pointerMove(e.x, e.y);
        auto it = toHud_.find(e.id);
        if (it != toHud_.end() && it->second && hud) hud->pointer(e);
        return;
    }
    classic_->pointerUp(e.x, e.y, e.touch);
    auto it = toHud_.find(e.id);
    bool forward = it != toHud_.end() && it->second;
    if (it != toHud_.end()) toHud_.erase(it);
    if (forward && hud) hud->pointer(e);
}

} // namespace plat
