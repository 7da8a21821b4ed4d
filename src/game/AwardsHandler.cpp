/*
 * Listens to level events from construction until kill and notes which awards the run has earned.
 * setLevel starts the pickup count, pickup events raise it, and completing the level compares it
 * with the total and consults the saved progress. An id is added each time its condition holds, so
 * completing levels repeatedly can list it more than once.
 */
#include "game/AwardsHandler.h"

#include "BrovikEventDispatcher.h"
#include "Persistent.h"
#include "dataDef/LevelData.h"
#include "game/level/Level.h"
#include "game/level/objects/LevelObject.h"

AwardsHandler::AwardsHandler() {
    BrovikEventDispatcher::addListener(this);
    // Decided by the level selected at the moment the handler is created; a later selection is not
    // looked at.
    if (LevelData::selectedLevel && LevelData::selectedLevel->id == "B05") giveAward(HIDDEN_LEVEL);
}

AwardsHandler::~AwardsHandler() { kill(); }

void AwardsHandler::setLevel(Level* level) {
    _numPickupsCollected = 0;
    // The total is taken once, here, so the level's objects must already exist when it is passed
    // in.
    _numPickupsTotal = level ? static_cast<unsigned int>(level->getLevelObjectByType(LevelObject::TYPE_PICKUP_SCORE).size()) : 0;
}

void AwardsHandler::onLevelObjectEvent(LevelObject*, const std::string& type) {
    if (type == LevelObject::EVENT_PICKUP) ++_numPickupsCollected;
}

void AwardsHandler::onLevelComplete(const LevelResult&) {
    // With 5 pickups in the level, 5 collected earns the award and 4 do not.
    if (static_cast<unsigned int>(_numPickupsCollected) == _numPickupsTotal && _numPickupsCollected >= 0) giveAward(ALL_POWERUPS);
    // The counts come from the saved progress, which is open whenever the game runs.
    if (!Persistent::isOpen()) return;
    // This run counts towards the totals only if it was saved before the event arrived.
    if (Persistent::getNumLevelsCompleted() >= 18) giveAward(ALL_LEVELS);
    if (Persistent::getNumLevelsWithGold() >= 8) giveAward(GOLD_ON_8);
}

void AwardsHandler::kill() { BrovikEventDispatcher::removeListener(this); }
