/*
 * Joins the two fields, leaving the number's format to Formatter.
 */
#include "util/misc/StringNumberData.h"

#include "util/data/Formatter.h"

std::string StringNumberData::toString() const { return stringValue + "=" + Formatter::numberToText(numValue); }
