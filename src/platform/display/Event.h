#pragma once
#include <string>

namespace plat {

class EventDispatcher;

// An event of the classic display list. Bubbling events travel from the target up through its
// ancestors (there is no capture phase); stopPropagation ends the trip after the current object.
class Event {
public:
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";

    explicit Event(std::string type, bool bubbles = false) : type_(std::move(type)), bubbles_(bubbles) {}
    virtual ~Event() = default;

    const std::string& type() const { return type_; }
    bool bubbles() const { return bubbles_; }
    EventDispatcher* target() const { return target_; }
    EventDispatcher* currentTarget() const { return currentTarget_; }
    template <class T>
    T* targetAs() const { return dynamic_cast<T*>(target_); }
    template <class T>
    T* currentTargetAs() const { return dynamic_cast<T*>(currentTarget_); }

    void stopPropagation() { stopped_ = true; }
    void stopImmediatePropagation() { stopped_ = stoppedNow_ = true; }
    bool propagationStopped() const { return stopped_; }
    bool immediatePropagationStopped() const { return stoppedNow_; }

private:
    friend class EventDispatcher;
    std::string type_;
    bool bubbles_;
    bool stopped_ = false;
    bool stoppedNow_ = false;
    EventDispatcher* target_ = nullptr;
    EventDispatcher* currentTarget_ = nullptr;
};

} // namespace plat
