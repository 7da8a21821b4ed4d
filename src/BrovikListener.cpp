/*
 * Unregisters without checking, since removing an unlisted listener does nothing.
 */
#include "BrovikListener.h"

#include "BrovikEventDispatcher.h"

BrovikListener::~BrovikListener() { BrovikEventDispatcher::removeListener(this); }
