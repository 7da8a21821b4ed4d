#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "TempDir.h"
#include "platform/core/Application.h"
#include "platform/core/Signal.h"
#include "platform/display/DisplayObject.h"
#include "util/communication/GameServiceHost.h"
#include "platform/stage/StageFrame.h"

class TorvexBrovik;
class GameController;
class Game;

struct Rgb {
    int r, g, b;
};

// The whole game in a headless window, wired as the program wires it, over a copy of the built
// asset folder that a test may spoil (pictures or models left out of the shared zip, a course
// zip replaced). The player acts through the application's pointer and key events.
class RunPanelTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the game and waits for the main menu. False (and the test skips) without built assets.
    bool boot(const std::set<std::string>& leaveOutOfGfx = {}, int width = 800, int height = 480);
    // Replaces a course's zip ("D05") in the asset folder by these bytes.
    void replaceCourseZip(const std::string& id, const std::string& bytes);
    // A small course for that id: every material group of the course settings as a triangle,
    // flat ground, the start at x = 0 and the goal at goalX (withGroups false: no group meshes).
    void writeTinyCourse(const std::string& id, double goalX, bool withGroups = true);

    void frames(int n);
    bool until(const std::function<bool()>& done, int maxFrames);
    void tap(double x, double y);
    // A tap on the object's bounds on the screen, fy down from its top (0.5: the centre).
    void tapOn(const plat::DisplayObject& target, double fy = 0.5);
    void key(int code, bool down);
    // Main menu -> course select -> the course tile of that index on the first page -> Next.
    void pickCourseOnFirstPage(int index);

    GameController* panel() const;
    Game* game() const;
    // The colour at a screen point of the last drawn frame.
    Rgb pixel(int x, int y) const;
    // The share of pixels of the last frame that are not black.
    double litShare() const;
    // GL textures and buffers that exist now.
    static int liveGlObjects();

    std::unique_ptr<TempDir> tempDir;
    std::string dir, assets;
    std::unique_ptr<plat::Application> app;
    std::unique_ptr<plat::StageFrame> frame;
    std::unique_ptr<GameServiceHost> services;
    std::shared_ptr<TorvexBrovik> root;
    plat::Connection reading;
    int width = 800, height = 480;
    std::vector<unsigned char> lastFrame;
};
