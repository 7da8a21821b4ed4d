#pragma once
#include "platform/text/BitmapFont.h"

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace plat {

// Bitmap fonts by face name. Registering a name again replaces the earlier font; fonts are
// shared, so a text laid out with the old one stays valid.
class BitmapFontRegistry {
public:
    static BitmapFontRegistry& instance();

    // Registers under the font's own face name.
    void add(std::shared_ptr<BitmapFont> font);
    void add(const std::string& name, std::shared_ptr<BitmapFont> font);
    std::shared_ptr<BitmapFont> find(const std::string& name) const;
    bool remove(const std::string& name);
    void clear();

private:
    mutable std::mutex _mutex;
    std::unordered_map<std::string, std::shared_ptr<BitmapFont>> _fonts;
};

} // namespace plat
