/*
 * Builds a medal's display line from its time limit and its translated name.
 */
#include "dataDef/MedalData.h"

#include "util/data/Formatter.h"
#include "util/data/Localization.h"

std::string MedalData::formatMedalValues() const {
    return Formatter::formatTimeNoMillis(time) + " : " + Localization::getTranslation("medal_" + type);
}
