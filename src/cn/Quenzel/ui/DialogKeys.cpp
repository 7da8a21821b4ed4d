#include "cn/Quenzel/ui/DialogKeys.h"

#include <initializer_list>

#include "cn/Quenzel/Vrin.h"
#include "platform/core/KeyCodes.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Sprite.h"

namespace {
plat::DisplayObjectPtr visibleButton(const plat::DisplayObjectContainer& dialog, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (auto b = dialog.getChildByName(name); b && b->visible()) return b;
    return nullptr;
}
} // namespace

bool DialogKeys::answer(int keyCode) {
    const bool enter = keyCode == plat::key::ENTER || keyCode == plat::key::NUMPAD_ENTER;
    if (!enter && keyCode != plat::key::ESC) return false;
    const auto& layer = Vrin::sdkLayer();
    if (!layer) return false;
    // Top-most first; the layer's outline and the loading screen hold no buttons.
    const auto children = layer->children(); // a click may take the dialog off the layer
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto dialog = std::dynamic_pointer_cast<plat::DisplayObjectContainer>(*it);
        if (!dialog || !dialog->visible()) continue;
        auto any = visibleButton(*dialog, {"btnOk", "btnCancel", "btnClose"});
        if (!any) continue;
        auto button = enter ? visibleButton(*dialog, {"btnOk", "btnClose"}) : visibleButton(*dialog, {"btnCancel", "btnClose", "btnOk"});
        if (button) {
            double x = 0, y = 0;
            button->localToGlobal(0, 0, &x, &y);
            plat::MouseEvent click(plat::MouseEvent::CLICK, true, x, y);
            button->dispatchEvent(click);
        }
        return true;
    }
    return false;
}
