#pragma once
#include <memory>
#include <string>

#include "platform/display/Bitmap.h"
#include "platform/image/Image.h"

// The publisher's drawn assets: the pictures of its dialogs, read from "vrin.zip" in the assets
// folder on first use and decoded once each.
class VrinAssets {
public:
    static inline const std::string ZIP_NAME = "vrin.zip";

    // Null when the zip or the picture is missing.
    static plat::ImagePtr picture(const std::string& name);
    // A smoothed bitmap of the picture; an empty one when it is missing.
    static plat::BitmapPtr bitmap(const std::string& name);

    // Where vrin.zip is; by default the running application's assets folder.
    static void setFolder(const std::string& dir);
    static void resetForTests();
};
