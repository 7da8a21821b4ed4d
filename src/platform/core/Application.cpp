/*
 * Drives the whole program from one loop: run calls step for a frame, then pace for the pause
 * after it. SDL events and the input script both end in the same key and pointer signals, so the
 * code listening needs no separate path for scripted runs. Along the way they set flags (exposed_,
 * pendingShots_, the quit flags) that later parts of the same frame read to decide what must be
 * drawn, saved and presented. width_ and height_ hold the size of the drawing surface once a
 * window exists.
 */
#include "platform/core/Application.h"

#include <GLES3/gl3.h>
#include <stb_image_write.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/core/FileBytes.h"
#include "platform/core/FreeMemory.h"
#include "platform/core/KeyCodes.h"

namespace plat {

Application* Application::current_ = nullptr;

// Opens no window yet; init does that. The parameter has been moved from by the time the body
// runs, so the body reads options_.
Application::Application(Options options) : options_(std::move(options)) {
    FreeMemory::returnPromptly();
    platformName_ = options_.resolvedPlatformName();
    width_ = options_.width;
    height_ = options_.height;
    if (options_.headless) {
        // Virtual time starts at 0, but the device time starts from the real one and then moves
        // only with the frames.
        auto c = std::make_unique<ManualClock>(0.0, SystemClock().epochMs());
        clock_ = std::move(c);
    } else {
        clock_ = std::make_unique<SystemClock>();
    }
    // The scheduler is given the clock, so the clock is made first. It is also declared first, so
    // the scheduler is destroyed before it.
    scheduler_ = std::make_unique<Scheduler>(*clock_);
    current_ = this;
}

Application::~Application() {
    // GL calls act on the current context, so the fence is deleted only while that is ours, and
    // before the context goes.
    if (drawnBefore_ && gl_ && SDL_GL_GetCurrentContext() == gl_) glDeleteSync(drawnBefore_);
    if (gl_) SDL_GL_DeleteContext(gl_);
    if (window_) SDL_DestroyWindow(window_);
    // The video subsystem stays up until the process ends: quitting it unloads the GL driver,
    // and a later Application in the same process (tests) would load it all again.
    if (current_ == this) current_ = nullptr;
}

Application* Application::current() { return current_; }

bool Application::init(std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    // Loaded before SDL starts, so a bad script fails without a window ever opening.
    if (!options_.inputFile.empty()) {
        std::string err;
        script_ = InputScript::load(options_.inputFile, &err);
        if (!script_) return fail(err);
    }
    if (options_.headless) {
        // SDL reads these when a subsystem starts, so they must be set before SDL_InitSubSystem.
        // The 1 replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    // With either conversion on, one press could arrive both as mouse and as touch and be emitted
    // twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail(std::string("SDL video: ") + SDL_GetError());
    sdlStarted_ = true;
    // Hold one extra reference to the GL driver for the life of the process, so destroying a
    // window never unloads it (a later window would load it all again, and leak checkers
    // lose the names of its allocations).
    static const bool glDriverHeld = SDL_GL_LoadLibrary(nullptr) == 0;
    (void)glDriverHeld;

    // These attributes apply to windows and contexts created afterwards, so they have to come
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    window_ = SDL_CreateWindow("Torvex", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_, height_, flags);
    if (!window_) return fail(std::string("cannot open a window: ") + SDL_GetError());
    gl_ = SDL_GL_CreateContext(window_);
    if (!gl_) return fail(std::string("cannot create an OpenGL ES 3.0 context: ") + SDL_GetError());
    SDL_GL_MakeCurrent(window_, gl_);
    SDL_GL_SetSwapInterval(0); // the loop paces itself
    // The window may not get the size asked for; from here on the real one counts.
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
    glViewport(0, 0, width_, height_);
    return true;
}

void Application::holdOneFrameInFlight() {
    // A software GL driver draws on worker threads while the next frame is being built, and
    // gives every batch of drawing still queued its own working memory, which it keeps for
    // reuse for good. Left to run ahead, the loop queued several frames at the main menu
    // (about 24 MB held); a GPU's driver bounds this itself. The next frame waits until the
    // one before this has been drawn, so building a frame still overlaps drawing the last.
    if (SDL_GL_GetCurrentContext() != gl_) return;
    GLsync drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (drawnBefore_) {
        // At the end of frame 7 this waits for frame 6, then keeps the fence of frame 7 for the
        // next call. The wait gives up after 5 s (the limit is in nanoseconds) and the loop goes
        // on regardless.
        glClientWaitSync(drawnBefore_, GL_SYNC_FLUSH_COMMANDS_BIT, 5'000'000'000ull);
        glDeleteSync(drawnBefore_);
    }
    drawnBefore_ = drawn;
}

void Application::followDrawableSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // An unchanged size emits nothing. So when resizeWindow has already followed a change, the SDL
    // event that arrives later for it does not emit resized a second time.
    if (w <= 0 || h <= 0 || (w == width_ && h == height_)) return;
    width_ = w;
    height_ = h;
    // The picture on show was drawn for the old size, so the next one must be drawn in full.
    exposed_ = true;
    resized.emit(width_, height_);
}

bool Application::resizeWindow(int width, int height) {
    if (width < 1 || height < 1 || width > 8192 || height > 8192) return false;
    // Without a window the size is only noted, and init opens the window with it.
    if (!window_) {
        width_ = width;
        height_ = height;
        resized.emit(width_, height_);
        return true;
    }
    if (options_.headless) {
        // The offscreen driver's drawing surface keeps the size the window was made with: a
        // new window brings a surface of the new size, and the GL context moves over to it.
        SDL_Window* bigger = SDL_CreateWindow("Torvex", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                              SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
        // The old window is destroyed only once the context is current on the new one. If that
        // fails, the context goes back to the old window and nothing has changed.
        if (!bigger || SDL_GL_MakeCurrent(bigger, gl_) != 0) {
            if (bigger) SDL_DestroyWindow(bigger);
            SDL_GL_MakeCurrent(window_, gl_);
            return false;
        }
        SDL_DestroyWindow(window_);
        window_ = bigger;
    } else {
        SDL_SetWindowSize(window_, width, height);
    }
    // With a real window, true means only that the size was requested. width_ and height_ take
    // what the surface reports, now or when a size event comes in.
    followDrawableSize();
    return true;
}

void Application::setFrameRate(double fps) {
    // Anything else keeps the previous rate; a rate of 0 would make the frame interval infinite.
    if (fps > 0 && fps <= 1000) fps_ = fps;
}

// The frame in progress still runs to its end, since run looks at the flag between frames. A zero
// code does not clear an earlier failure: quit(3) followed by quit() still exits with 3.
void Application::quit(int exitCode) {
    quitRequested_ = true;
    if (exitCode != 0) exitCode_ = exitCode;
}

void Application::handleSdlEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT: quit(); break;
    case SDL_WINDOWEVENT:
        // Comparing with active_ means activation is emitted on a change only, not for repeated
        // focus events.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && !active_) {
            active_ = true;
            activation.emit(true);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && active_) {
            active_ = false;
            activation.emit(false);
        } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
                   e.window.event == SDL_WINDOWEVENT_RESTORED) {
            exposed_ = true;
        } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && e.window.windowID == SDL_GetWindowID(window_)) {
            // resizeWindow may have replaced the window while events for the old one were still
            // queued; the ID keeps those out.
            followDrawableSize();
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        int code = keyCodeFromSdl(e.key.keysym.sym);
        // A code of 0 means the key has no counterpart here, and the event is dropped.
        if (code) keyEvent.emit(KeyEvent{code, e.type == SDL_KEYDOWN});
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
        pointerEvent.emit(PointerEvent{mouseDown_ ? PointerEvent::Phase::Down : PointerEvent::Phase::Up,
                                       static_cast<float>(e.button.x), static_cast<float>(e.button.y), 0, false});
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        pointerEvent.emit(PointerEvent{PointerEvent::Phase::Move, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), 0,
                                       false});
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        PointerEvent p;
        p.phase = e.type == SDL_FINGERDOWN ? PointerEvent::Phase::Down
                  : e.type == SDL_FINGERUP ? PointerEvent::Phase::Up
                                           : PointerEvent::Phase::Move;
        // SDL gives finger positions as fractions of the window: 0.5 in a window 800 wide becomes
        // 400.
        p.x = e.tfinger.x * static_cast<float>(width_);
        p.y = e.tfinger.y * static_cast<float>(height_);
        // Mouse events use id 0, so fingers are moved up by one to stay apart from it.
        p.id = static_cast<int64_t>(e.tfinger.fingerId) + 1;
        p.touch = true;
        pointerEvent.emit(p);
        break;
    }
    default: break;
    }
}

void Application::playScript() {
    if (!script_) return;
    // frame_ goes up at the end of step, so the first frame plays the actions for frame 0.
    // Scripted touches all share id 1, and a tap goes down and up within one frame.
    for (const InputAction& a : script_->take(frame_)) {
        using K = InputAction::Kind;
        switch (a.kind) {
        case K::KeyDown: keyEvent.emit(KeyEvent{a.keyCode, true}); break;
        case K::KeyUp: keyEvent.emit(KeyEvent{a.keyCode, false}); break;
        case K::Tap:
            pointerEvent.emit(PointerEvent{PointerEvent::Phase::Down, a.x, a.y, 1, true});
            pointerEvent.emit(PointerEvent{PointerEvent::Phase::Up, a.x, a.y, 1, true});
            break;
        case K::TouchDown: pointerEvent.emit(PointerEvent{PointerEvent::Phase::Down, a.x, a.y, 1, true}); break;
        case K::TouchMove: pointerEvent.emit(PointerEvent{PointerEvent::Phase::Move, a.x, a.y, 1, true}); break;
        case K::TouchUp: pointerEvent.emit(PointerEvent{PointerEvent::Phase::Up, a.x, a.y, 1, true}); break;
        // Nothing has been drawn yet at this point, so the path waits until step has rendered.
        case K::Screenshot: pendingShots_.push_back(a.path); break;
        case K::Resize:
            if (!resizeWindow(static_cast<int>(a.x), static_cast<int>(a.y)))
                std::fprintf(stderr, "torvex: line %d: the window cannot take the size %dx%d\n", a.line, static_cast<int>(a.x),
                             static_cast<int>(a.y));
            break;
        // Kept apart from quitRequested_, so that quitting() does not turn true before the frame
        // is finished.
        case K::Quit: quitAfterFrame_ = true; break;
        }
    }
}

bool Application::fullFrameDue() const {
    // Meant to be asked while a frame runs, before step raises frame_, hence the + 1: with a limit
    // of 10, the last frame has frame_ at 9. A negative limit means none.
    const bool last = quitRequested_ || quitAfterFrame_ || (options_.frames >= 0 && frame_ + 1 >= options_.frames);
    return exposed_ || !pendingShots_.empty() || (last && !options_.screenshotFile.empty());
}

void Application::step() {
    const auto workStart = std::chrono::steady_clock::now();
    double interval = 1000.0 / fps_;
    if (options_.headless) {
        // Background work started last frame lands before this one, on every run alike.
        if (!scheduler_->waitForWork(30000)) std::fprintf(stderr, "torvex: background work still pending after 30 s\n");
        // The cast holds because the constructor makes a ManualClock exactly when headless is set.
        // Time moves before the scheduler's dispatch, so timers see this frame's time: at 30 fps,
        // about 33.3 ms later than the last.
        static_cast<ManualClock&>(*clock_).advance(interval);
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleSdlEvent(e);
    playScript();
    scheduler_->dispatch();
    pump.emit();
    enterFrame.emit();
    // Cleared right before rendering, so a call to keepLastFrame from an earlier signal of this
    // frame has no effect.
    keepLastFrame_ = false;
    render.emit();
    // If the frame was skipped, exposed_ stays set and the full redraw is still owed.
    if (!keepLastFrame_) exposed_ = false;
    // Taken before the swap, after which the contents of the back buffer can no longer be relied
    // on.
    for (const std::string& path : pendingShots_) screenshot(path);
    pendingShots_.clear();
    ++frame_;
    // frame_ has been raised by now, so it is compared with the limit without the + 1 of
    // fullFrameDue.
    bool last = quitRequested_ || quitAfterFrame_ || (options_.frames >= 0 && frame_ >= options_.frames);
    if (last && !options_.screenshotFile.empty()) screenshot(options_.screenshotFile);
    // A frame that drew nothing new is not presented: the front buffer still shows the last one.
    if (window_ && !keepLastFrame_) {
        holdOneFrameInFlight();
        SDL_GL_SwapWindow(window_);
    }
    lastFrameWorkMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - workStart).count();
    // Turns a frame limit or a scripted quit into the one flag that run checks.
    if (last) quitRequested_ = true;
}

void Application::pace() {
    if (options_.headless) return;
    double interval = 1000.0 / fps_;
    double now = clock_->nowMs();
    // At 50 fps the interval is 20 ms, so being more than 80 ms late starts a new schedule.
    // Smaller delays are made up by frames that follow without a pause.
    if (nextFrameAt_ < 0 || now - nextFrameAt_ > interval * 4) nextFrameAt_ = now; // after a stall, start afresh
    // Counted from the last due time and not from now, so that oversleeping does not add up over
    // many frames.
    nextFrameAt_ += interval;
    double wait = nextFrameAt_ - clock_->nowMs();
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(wait));
}

int Application::run() {
    // A limit of 0 runs no frame at all, yet exiting is still emitted.
    if (options_.frames == 0) quitRequested_ = true;
    while (!quitRequested_) {
        step();
        if (!quitRequested_) pace();
    }
    exiting.emit();
    return exitCode_;
}

bool Application::screenshot(const std::string& path) {
    std::string err;
    bool ok = screenshotWriter_ ? screenshotWriter_(path, &err) : writeScreenshot(path, &err);
    if (!ok) {
        std::fprintf(stderr, "torvex: screenshot %s failed: %s\n", path.c_str(), err.c_str());
        // A failed screenshot makes the process exit with 1, unless another failure code is
        // already set.
        exitCode_ = exitCode_ ? exitCode_ : 1;
    }
    return ok;
}

bool Application::writeScreenshot(const std::string& path, std::string* error) {
    if (!gl_) {
        if (error) *error = "no GL context";
        return false;
    }
    int w = width_, h = height_;
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
    // Rows must lie without gaps, as the index sums below assume.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom-up; PNG rows top-down. The window is opaque.
    std::vector<unsigned char> flipped(pixels.size());
    for (int y = 0; y < h; ++y) {
        // With a height of 480, the top row of the picture comes from row 479 of the GL data.
        const unsigned char* src = &pixels[static_cast<size_t>(h - 1 - y) * w * 4];
        unsigned char* dst = &flipped[static_cast<size_t>(y) * w * 4];
        for (int x = 0; x < w; ++x) {
            dst[x * 4 + 0] = src[x * 4 + 0];
            dst[x * 4 + 1] = src[x * 4 + 1];
            dst[x * 4 + 2] = src[x * 4 + 2];
            dst[x * 4 + 3] = 255;
        }
    }
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    // An error here is not reported by itself: if the folder is missing, the write at the end
    // fails and says so.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    // Encoded in memory, then written with every step checked.
    std::vector<unsigned char> png;
    // Captures nothing, so it converts to the plain function pointer stb wants; the vector comes
    // in through context.
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<unsigned char>*>(context);
        out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
    };
    if (!stbi_write_png_to_func(append, &png, w, h, 4, flipped.data(), w * 4) || png.empty()) {
        if (error) *error = "cannot encode the picture for " + path;
        return false;
    }
    return FileBytes::write(path, png.data(), png.size(), error);
}

} // namespace plat
