#pragma once
#include <pugixml.hpp>

#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "util/data/Formatter.h"

// The interface texts by identifier, with numbered placeholders "{0}", "{1}", ...
class Localization {
public:
    static inline std::string currency = "$";

    // Replaces the table by the `text` children of the document's root ("\n" in a text is a
    // line break; a later entry of one id wins) and empties the missing list.
    static void setTranslations(const pugi::xml_document& document);
    // The text with "{i}" replaced by the i-th argument; "[id]" when the table lacks it.
    template <class... Args>
    static std::string getTranslation(const std::string& id, const Args&... args) {
        return getTranslationList(id, {toText(args)...});
    }
    static std::string getTranslationList(const std::string& id, const std::vector<std::string>& args);
    static void addTranslation(const std::string& id, const std::string& text);
    // One ready-to-paste entry per identifier that was asked for and not found.
    static const std::string& getMissing();
    static int getNumAvailableTranslations();
    static std::string formatCurrency(long long amount);
    static void resetForTests();

    static std::string toText(const std::string& s) { return s; }
    static std::string toText(const char* s) { return s ? s : ""; }
    template <class T, std::enable_if_t<std::is_arithmetic_v<T>, int> = 0>
    static std::string toText(T v) {
        if constexpr (std::is_same_v<T, bool>) return v ? "true" : "false";
        else if constexpr (std::is_integral_v<T>) return std::to_string(v);
        else return Formatter::numberToText(static_cast<double>(v));
    }

private:
    static std::map<std::string, std::string>& table();
    static std::string& missing();
};
