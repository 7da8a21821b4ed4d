/*
 * Keeps shared fonts in one map behind a mutex. A lookup hands out its own shared_ptr, so a font
 * removed or replaced meanwhile lives on with its holder.
 */
#include "platform/text/BitmapFontRegistry.h"

namespace plat {

BitmapFontRegistry& BitmapFontRegistry::instance() {
    static BitmapFontRegistry registry;
    return registry;
}

void BitmapFontRegistry::add(std::shared_ptr<BitmapFont> font) {
    if (!font) return;
    // Copied before font is moved from; the other overload takes the lock, since std::mutex cannot
    // be locked twice by one thread.
    const std::string name = font->face();
    add(name, std::move(font));
}

void BitmapFontRegistry::add(const std::string& name, std::shared_ptr<BitmapFont> font) {
    if (!font) return;
    std::lock_guard lock(_mutex);
    _fonts[name] = std::move(font);
}

std::shared_ptr<BitmapFont> BitmapFontRegistry::find(const std::string& name) const {
    std::lock_guard lock(_mutex);
    auto it = _fonts.find(name);
    return it == _fonts.end() ? nullptr : it->second;
}

bool BitmapFontRegistry::remove(const std::string& name) {
    std::lock_guard lock(_mutex);
    return _fonts.erase(name) > 0;
}

void BitmapFontRegistry::clear() {
    std::lock_guard lock(_mutex);
    _fonts.clear();
}

} // namespace plat
