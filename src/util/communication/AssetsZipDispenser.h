#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/image/Image.h"
#include "util/communication/CubeTextureFaces.h"
#include "util/communication/LoadNotifier.h"

// The store of the shared asset zip: pictures and model files by base name ("btnSetting" for
// gfx/ui/btnSetting.png), for every screen and the game world, for as long as the app runs.
//
// loadZip reads the zip once: model files (".bin") are stored as they are met, pictures
// (".png", ".jpg") are all decoded together in the background, and "complete" is sent when the
// last of them is done. A picture is kept as its file (or, for a zip that lies on this machine,
// as where to read it there again) and decoded again when it is handed out for 2D drawing: a
// small one once and for good, a large one (beyond the renderer's atlas) for as long as somebody
// holds it; cube faces alike. 3D textures are decoded for their upload only. A picture that cannot be decoded is traced and counted as done without a
// picture, so loading still completes; a zip that cannot be loaded or read is traced and sends
// "failed" with the reason instead of "complete".
//
// Needs GameServices' scheduler and URL service.
class AssetsZipDispenser {
public:
    using ModelBytes = std::shared_ptr<const std::vector<uint8_t>>;
    enum class Kind { None, Picture, Model };

    static constexpr const char* FALLBACK_NAME = "err";
    static constexpr int FALLBACK_SIZE = 32;
    static constexpr uint32_t FALLBACK_COLOR = 0xFFFF3333;

    // Loads the file at path ("assets/gfx.zip") and reads it as the asset zip.
    static void loadZip(const std::string& path);
    // Subscribe to its notices before calling loadZip.
    static LoadNotifier& getDispatcher();

    // The stored picture; the "err" picture when no picture is stored under name. Never null.
    static plat::ImagePtr getBitmapData(const std::string& name);
    // A new bitmap showing the stored picture, smoothing on; without a picture when none is stored.
    static plat::BitmapPtr getBitmap(const std::string& name);
    // The stored picture for a 3D texture; null when none is stored (no fallback). Not kept
    // decoded: each call decodes the file again unless a 2D use already holds the pixels, so
    // the driver's texture is the only lasting copy.
    static plat::ImagePtr get3DTexture(const std::string& name);
    // Sides (+x, -x, +z, -z) from name + "_side", top and bottom (+y, -y) from name + "_top";
    // a missing face shows the "err" picture.
    static CubeTextureFaces getCubeTexture(const std::string& name);
    // The raw bytes of a model file (OBJ text); null when no model is stored under name.
    static ModelBytes getModel(const std::string& name);
    // Anything at all is stored under name: a picture, a model or the fallback "err".
    static bool hasTexture(const std::string& name);

    // The naming rules of zip entries.
    // ".png", ".jpg", then ".bin" are looked for anywhere in the full name; the first found decides.
    static Kind kindOf(const std::string& fullName);
    // After the last "/" and before the last "." that follows it.
    static std::string baseName(const std::string& fullName);

    // Forgets everything: each test starts with an empty store.
    static void resetForTests();

private:
    struct State;
    static std::unique_ptr<State>& slot();
    static State& state();
    // How long a decoded picture stays: while somebody holds it if it is large, else for good
    // (its file is let go then); or not at all.
    enum class Keep { WhileLarge, Never };
    // The stored picture, decoded when nobody holds it; null when none is stored or it cannot
    // be decoded.
    static plat::ImagePtr pictureOf(const std::string& name, Keep keep);
    // localFile: where the zip lies on this machine, if it does; its pictures are read from
    // there again when wanted instead of being held as files.
    static void onZipLoaded(const std::string& path, const std::string& bytes, const std::string& localFile);
    static void fail(const std::string& message);
    static void completionTest();
};
