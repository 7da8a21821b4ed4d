/*
 * Turns a contact into an "explode" event and takes its own tag off the body on destruction.
 */
#include "game/level/objects/ExplodableLevelObject.h"

#include "BrovikEventDispatcher.h"

ExplodableLevelObject::~ExplodableLevelObject() { _tag.release(body); }

void ExplodableLevelObject::onContactAction(ContactAction* action) {
    LevelObject::onContactAction(action);
    BrovikEventDispatcher::onLevelObjectEvent(this, EVENT_EXPLODE);
}
