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
    // Delivery in a tree of nodes (Node: parent(), weak_from_this()): to first, then, when the
    // event bubbles, to each parent in turn until a listener stops it. Every node on the way is
    // held while listeners run, so a handler may remove or drop any of them; the walk ends below
    // a node that nobody owns any more.
    template <class Node>
    static void bubble(Node& first, Event& e) {
        if (!e.target()) setTarget(e, &first);
        std::vector<std::shared_ptr<Node>> chain;
        for (Node* n = &first; n; n = e.bubbles() ? n->parent() : nullptr) {
            auto held = n->weak_from_this().lock();
            if (!held) break;
            chain.push_back(std::move(held));
        }
        if (chain.empty()) {
            first.invokeListeners(e);
            return;
        }
        for (auto& n : chain) {
            n->invokeListeners(e);
            if (e.propagationStopped()) break;
        }
    }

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
