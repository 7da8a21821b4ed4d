/*
 * The base destructor passes its own pointer to the updater, which only compares it.
 */
#include "util/misc/IUpdateable3.h"

#include "util/misc/Updater.h"

IUpdateable3::~IUpdateable3() { Updater::listenerGone(this); }
