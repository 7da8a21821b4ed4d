#pragma once
#include <string>
#include <vector>

class BrovikListener;
class LevelObject;
class LevelResult;

// The process-wide level event bus: every registered listener, in registration order, each
// once. A broadcast walks the live list by position: a listener registered during it is
// called in it; removing one moves the later ones down, so the one behind it misses it.
class BrovikEventDispatcher {
public:
    // Does nothing when already registered; atHead inserts at the front instead of appending.
    static void addListener(BrovikListener* listener, bool atHead = false);
    static void removeListener(BrovikListener* listener);
    static bool hasListener(const BrovikListener* listener);
    static size_t getNumListeners();

    static void onLevelObjectEvent(LevelObject* object, const std::string& type);
    static void onLevelComplete(const LevelResult& result);

    static void listListeners();
    // Empties the list: each test starts clean.
    static void resetForTests();

private:
    static std::vector<BrovikListener*>& listeners();
};
