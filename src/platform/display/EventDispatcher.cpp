/*
 * Keeps listeners in the order they were added and calls those that match an event's type. Removal
 * and destruction work through shared alive flags, which a delivery in progress checks before each
 * call.
 */
#include "platform/display/EventDispatcher.h"

namespace plat {

EventDispatcher::~EventDispatcher() {
    *alive_ = false;
    // A delivery under way may still hold these entries in its snapshot.
    for (auto& l : listeners_) l->alive = false;
}

uint64_t EventDispatcher::addEventListener(const std::string& type, Listener fn) {
    // Ids start at 1 and are unique within this dispatcher only. Adding the same function twice
    // makes two entries, each called and removed on its own.
    auto e = std::make_shared<Entry>(Entry{++nextId_, type, std::move(fn), true});
    listeners_.push_back(e);
    return e->id;
}

// An unknown id is ignored.
void EventDispatcher::removeEventListener(uint64_t id) {
    for (size_t i = 0; i < listeners_.size(); ++i) {
        if (listeners_[i]->id == id) {
            listeners_[i]->alive = false;
            listeners_.erase(listeners_.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void EventDispatcher::removeEventListeners(const std::string& type) {
    for (size_t i = 0; i < listeners_.size();) {
        if (listeners_[i]->type == type) {
            listeners_[i]->alive = false;
            // The next entry slides into position i, so i advances only when nothing was erased.
            listeners_.erase(listeners_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void EventDispatcher::removeAllEventListeners() {
    for (auto& l : listeners_) l->alive = false;
    listeners_.clear();
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    for (auto& l : listeners_)
        if (l->type == type) return true;
    return false;
}

void EventDispatcher::dispatchEvent(Event& e) {
    // A target that is already set is kept, so passing an event on does not change where it began.
    if (!e.target_) e.target_ = this;
    invokeListeners(e);
}

void EventDispatcher::invokeListeners(Event& e) {
    e.currentTarget_ = this;
    // A listener may destroy this object; the snapshot and the alive flag keep the walk safe.
    auto alive = alive_;
    std::vector<std::shared_ptr<Entry>> snapshot;
    for (auto& l : listeners_)
        if (l->type == e.type()) snapshot.push_back(l);
    for (auto& l : snapshot) {
        // The local copy of the flag outlives this object, so it can be read after a listener has
        // destroyed the dispatcher.
        if (!*alive || e.immediatePropagationStopped()) break;
        if (!l->alive) continue;
        Listener fn = l->fn; // the entry may be removed (and its function freed) while it runs
        fn(e);
    }
}

} // namespace plat
