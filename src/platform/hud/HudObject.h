#pragma once
#include <memory>
#include <string>

#include "platform/display/EventDispatcher.h"
#include "platform/gfx/Matrix2D.h"
#include "platform/gfx/Rect.h"
#include "platform/gfx/Transform2D.h"
#include "platform/core/PictureKey.h"
#include "platform/tween/Tweenable.h"

namespace plat {

class HudSprite;
class HudStage;
class Renderer;

// The base of the HUD layer's objects (a small GPU 2D display list). Rotation is in radians;
// the pivot is the local point that x, y place and that scaling and rotation turn about.
// Alpha does not stop touches; invisible or untouchable objects are skipped.
class HudObject : public EventDispatcher, public Tweenable, public Transform2D<HudObject>, public std::enable_shared_from_this<HudObject> {
public:
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";

    HudObject() = default;
    ~HudObject() override = default;

    std::string name;
    double x = 0, y = 0;
    double pivotX = 0, pivotY = 0;
    double scaleX = 1, scaleY = 1;
    double rotation = 0;
    double alpha = 1;
    bool visible = true;
    bool touchable = true;

    void setScale(double s) { scaleX = scaleY = s; }
    double width() const;
    double height() const;
    // Rescales so that the size in the parent becomes the value.
    void setWidth(double w);
    void setHeight(double h);

    HudSprite* parent() const { return parent_; }
    // The parent as a HUD object (the transforms walk these).
    const HudObject* parentNode() const;
    HudStage* stage() const;
    void removeFromParent();

    // Its own matrix in the parent; rootMatrix() maps local space to the stage's, getBounds
    // gives the bounds in another object's space (Transform2D).
    Matrix2D localMatrix() const;
    virtual Rect boundsUnder(const Matrix2D& m) const;

    // The touchable object at a local point, or null.
    virtual HudObject* hitTest(double lx, double ly);

    // Bubbles through the parents when the event bubbles.
    void dispatchEvent(Event& e) override;

    virtual void render(Renderer& r, const Matrix2D& parentMatrix, double parentAlpha);
    // Adds what its drawing depends on (its children's too): the frame keeps an unchanged HUD.
    virtual void addToKey(PictureKey& key) const;

    bool getTweenProperty(const std::string& name, double* value) const override;
    void setTweenProperty(const std::string& name, double value) override;

protected:
    // The object's own rectangle in local space (empty for pure containers).
    virtual Rect localRect() const { return {}; }
    virtual void draw(Renderer&, const Matrix2D&, double) {}

private:
    friend class HudSprite;
    template <class, class>
    friend class ChildList;
    HudSprite* parent_ = nullptr;
};

using HudObjectPtr = std::shared_ptr<HudObject>;

} // namespace plat
