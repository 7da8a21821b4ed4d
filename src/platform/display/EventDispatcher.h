#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Event.h"

namespace plat {

// Listeners by event type. Safe against listeners added, removed, or whose owner is destroyed
// while an event is being delivered: a removed listener is not called again, a new one waits
// for the next event.
class EventDispatcher {
public:
    using Listener = std::function<void(Event&)>;

    EventDispatcher() = default;
    virtual ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Returns an id for removeEventListener.
    uint64_t addEventListener(const std::string& type, Listener fn);
    void removeEventListener(uint64_t id);
    void removeEventListeners(const std::string& type);
    void removeAllEventListeners();
    bool hasEventListener(const std::string& type) const;

    // Delivers to this object alone (display objects bubble through DisplayObject::dispatchEvent).
    virtual void dispatchEvent(Event& e);

protected:
    // Calls this object's listeners for e with currentTarget = this.
    void invokeListeners(Event& e);
    static void setTarget(Event& e, EventDispatcher* t) { e.target_ = t; }

private:
    struct Entry {
        uint64_t id;
        std::string type;
        Listener fn;
        bool alive;
    };
    std::vector<std::shared_ptr<Entry>> listeners_;
    uint64_t nextId_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace plat
