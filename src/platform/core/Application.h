#pragma once
#include <GLES3/gl3.h>
#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Clock.h"
#include "platform/core/InputEvents.h"
#include "platform/core/InputScript.h"
#include "platform/core/Options.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Signal.h"

namespace plat {

// The window, the GL ES 3.0 context and the frame loop. One per process.
//
// Each frame: window and input events, the input script's events for this frame, due timers
// and posted calls, the service pumps, the per-frame event, rendering, scripted screenshots,
// present. Headless runs use the offscreen video driver and a virtual clock that advances by
// exactly one frame interval per frame; before each frame they wait for pending background
// work, so a headless run gives the same frames every time.
class Application {
public:
    explicit Application(Options options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The running application, or null.
    static Application* current();

    // Opens the window and the GL context. False with *error set when that fails.
    bool init(std::string* error);
    // Runs frames until quit() or the frame limit. Returns the exit code.
    int run();
    // Runs a single frame (for tests that step the loop themselves).
    void step();

    void quit(int exitCode = 0);
    bool quitting() const { return quitRequested_; }
    // A failure seen while running that should make the process exit non-zero.
    void setExitCode(int code) { exitCode_ = code; }
    int exitCode() const { return exitCode_; }

    // Gives the window a new size, as the player dragging its border would; emits resized.
    // Sizes below 1 or above 8192 pixels are refused (false).
    bool resizeWindow(int width, int height);

    void setFrameRate(double fps);
    double frameRate() const { return fps_; }
    int width() const { return width_; }
    int height() const { return height_; }
    long frameCount() const { return frame_; }
    bool headless() const { return options_.headless; }
    bool active() const { return active_; }
    const Options& options() const { return options_; }
    const std::string& platformName() const { return platformName_; }

    Clock& clock() { return *clock_; }
    Scheduler& scheduler() { return *scheduler_; }
    SDL_Window* window() const { return window_; }

    // Wall time the last frame's own work took, from its events to its presentation (the pause
    // before the next frame left out). Real time, in headless runs too.
    double lastFrameWorkMs() const { return lastFrameWorkMs_; }

    // The drawing layer drew nothing new this frame: the window keeps showing the last one.
    void keepLastFrame() { keepLastFrame_ = true; }
    // This frame must be drawn in full: a screenshot is due, or the window was uncovered.
    bool fullFrameDue() const;
    // Reads the current back buffer (call from a render slot) into a PNG file.
    bool writeScreenshot(const std::string& path, std::string* error);
    // Lets the drawing layer produce screenshots its own way (e.g. from an offscreen target).
    void setScreenshotWriter(std::function<bool(const std::string&, std::string*)> writer) { screenshotWriter_ = std::move(writer); }

    Signal<> pump;                          // services: loaders, decoders, tweens (before enterFrame)
    Signal<> enterFrame;                    // the per-frame event
    Signal<> render;                        // draw the frame
    Signal<const KeyEvent&> keyEvent;
    Signal<const PointerEvent&> pointerEvent;
    Signal<bool> activation;                // true: activated, false: deactivated
    Signal<int, int> resized;
    Signal<> exiting;                       // the loop has ended

private:
    void handleSdlEvent(const SDL_Event& e);
    void followDrawableSize();
    void playScript();
    void pace();
    bool screenshot(const std::string& path);
    void holdOneFrameInFlight();

    static Application* current_;
    Options options_;
    std::string platformName_;
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<Scheduler> scheduler_;
    std::optional<InputScript> script_;
    std::vector<std::string> pendingShots_;
    std::function<bool(const std::string&, std::string*)> screenshotWriter_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext gl_ = nullptr;
    GLsync drawnBefore_ = nullptr; // passes when the frame before this one is drawn
    bool sdlStarted_ = false;
    int width_ = 800;
    int height_ = 480;
    double fps_ = 30;
    long frame_ = 0;
    bool quitRequested_ = false;
    bool quitAfterFrame_ = false;
    int exitCode_ = 0;
    bool active_ = true;
    bool mouseDown_ = false;
    bool keepLastFrame_ = false;
    bool exposed_ = true;
    double nextFrameAt_ = -1;
    double lastFrameWorkMs_ = 0;
};

} // namespace plat
