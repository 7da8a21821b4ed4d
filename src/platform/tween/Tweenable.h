#pragma once
#include <cstddef>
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

// One row of a class's table of tweenable properties: the name with its getter and setter.
template <class T>
struct TweenProperty {
    const char* name;
    double (*get)(const T&);
    void (*set)(T&, double);
};

// Looks a property up in a class's table: false (and nothing read or written) for a name the
// table does not hold.
template <class T, std::size_t N>
bool readTweenProperty(const TweenProperty<T> (&table)[N], const T& object, const std::string& name, double* value) {
    for (const TweenProperty<T>& p : table)
        if (name == p.name) {
            *value = p.get(object);
            return true;
        }
    return false;
}

template <class T, std::size_t N>
bool writeTweenProperty(const TweenProperty<T> (&table)[N], T& object, const std::string& name, double value) {
    for (const TweenProperty<T>& p : table)
        if (name == p.name) {
            p.set(object, value);
            return true;
        }
    return false;
}

} // namespace plat
