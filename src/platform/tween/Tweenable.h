#pragma once
#include <string>

namespace plat {

// Anything whose numeric properties a tween can ease ("x", "y", "alpha", "scaleX", "volume"...).
// Tweens hold their targets weakly (std::weak_ptr), so a target that is destroyed is simply
// dropped and its tween never calls back.
class Tweenable {
public:
    virtual ~Tweenable() = default;
    // False when the object has no such property.
    virtual bool getTweenProperty(const std::string& name, double* value) const = 0;
    virtual void setTweenProperty(const std::string& name, double value) = 0;
};

} // namespace plat
