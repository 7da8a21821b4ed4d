#pragma once
#include <memory>
#include <string>
#include <vector>

#include "cn/Quenzel/AppConfig.h"

class MoreGameFrame;
class TopGameTemplate;

// The drawn list of the publisher's other games: each game's movie in a slot; a click on a
// slot reports it and opens the game's store page; closing reports what was shown.
class MoreGameC {
public:
    static void show();
    static const std::shared_ptr<MoreGameFrame>& frame();
    static const std::shared_ptr<TopGameTemplate>& temp();
    static void resetForTests();

private:
    static void getClickObject(double stageX, double stageY);
};
