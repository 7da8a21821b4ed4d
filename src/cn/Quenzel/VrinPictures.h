#pragma once
#include <string>

#include "platform/image/Image.h"

// The publisher's drawn pictures (alert box, loading screen, splash, dialog frames), read from
// the "vrin" folder of the assets: the publisher's start-up shows them before the game has
// loaded any of its own. A small one is decoded once; a large one again when it is asked for
// after nothing held it any more.
class VrinPictures {
public:
    static inline const std::string FOLDER = "vrin";
    // Null when the picture is missing or unreadable (traced once).
    static plat::ImagePtr get(const std::string& name);
    static void resetForTests();
};
