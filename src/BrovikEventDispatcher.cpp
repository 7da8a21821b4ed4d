/*
 * Keeps a list of raw listener pointers and passes each level event to them in list order. The
 * list owns nothing, so a listener must be off it before it dies, which BrovikListener's
 * destructor sees to.
 */
#include "BrovikEventDispatcher.h"

#include <algorithm>
#include <typeinfo>

#include "BrovikListener.h"
#include "util/misc/Debug.h"

std::vector<BrovikListener*>& BrovikEventDispatcher::listeners() {
    // Never destroyed: listeners with static lifetime may still leave the list at exit.
    static auto* list = new std::vector<BrovikListener*>();
    return *list;
}

void BrovikEventDispatcher::addListener(BrovikListener* listener, bool atHead) {
    // A listener already present keeps its place, even when atHead is set.
    if (!listener || hasListener(listener)) return;
    auto& list = listeners();
    if (atHead)
        list.insert(list.begin(), listener);
    else
        list.push_back(listener);
}

void BrovikEventDispatcher::removeListener(BrovikListener* listener) {
    auto& list = listeners();
    auto it = std::find(list.begin(), list.end(), listener);
    // An unknown listener is ignored, so callers need not check first.
    if (it != list.end()) list.erase(it);
}

bool BrovikEventDispatcher::hasListener(const BrovikListener* listener) {
    auto& list = listeners();
    return std::find(list.begin(), list.end(), listener) != list.end();
}

size_t BrovikEventDispatcher::getNumListeners() { return listeners().size(); }

void BrovikEventDispatcher::onLevelObjectEvent(LevelObject* object, const std::string& type) {
    auto& list = listeners();
    // Indexed, with the size read anew each pass, because a handler may add or remove listeners,
    // which would invalidate iterators.
    for (size_t k = 0; k < list.size(); ++k) list[k]->onLevelObjectEvent(object, type);
}

void BrovikEventDispatcher::onLevelComplete(const LevelResult& result) {
    auto& list = listeners();
    for (size_t k = 0; k < list.size(); ++k) list[k]->onLevelComplete(result);
}

void BrovikEventDispatcher::listListeners() {
    auto& list = listeners();
    // BrovikListener is polymorphic, so typeid gives the concrete class.
    for (size_t k = 0; k < list.size(); ++k)
        Debug::print("BrovikEventDispatcher l " + std::to_string(k) + ":" + typeid(*list[k]).name());
}

void BrovikEventDispatcher::resetForTests() { listeners().clear(); }
