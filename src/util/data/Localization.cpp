/*
 * Holds the interface texts in one table shared by the whole program and hands them out with their
 * placeholders filled. setTranslations loads the table from XML and addTranslation adds or
 * overwrites single texts; both turn a written \n into a real line break. A lookup that finds
 * nothing returns the bracketed id and notes it in a second shared string, which the next
 * setTranslations empties.
 */
#include "util/data/Localization.h"

namespace {
std::string withLineBreaks(std::string text) {
    size_t at = 0;
    while ((at = text.find("\\n", at)) != std::string::npos) {
        text.replace(at, 2, "\n");
        at += 1;
    }
    return text;
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        // Moving past the inserted text keeps an argument that itself contains "{0}" from being
        // replaced again without end.
        at += to.size();
    }
}
} // namespace

std::map<std::string, std::string>& Localization::table() {
    // Created on first use, so the table is ready even when called during static initialisation
    // elsewhere.
    static std::map<std::string, std::string> entries;
    return entries;
}

std::string& Localization::missing() {
    static std::string list;
    return list;
}

void Localization::setTranslations(const pugi::xml_document& document) {
    auto& entries = table();
    entries.clear();
    missing().clear();
    for (pugi::xml_node entry : document.document_element().children("text")) {
        std::string text;
        // A text may be split into plain and CDATA pieces; they are joined in order, and nested
        // elements are left out.
        for (pugi::xml_node part : entry.children())
            if (part.type() == pugi::node_cdata || part.type() == pugi::node_pcdata) text += part.value();
        entries[entry.attribute("id").value()] = withLineBreaks(text);
    }
}

std::string Localization::getTranslationList(const std::string& id, const std::vector<std::string>& args) {
    auto& entries = table();
    auto it = entries.find(id);
    if (it == entries.end()) {
        const std::string entry = "<text id=\"" + id + "\"><![CDATA[(" + id + ") ]]></text>\n";
        // Searching for the whole opening tag, closing quote included, lists an id once and keeps
        // "play" from matching "player".
        if (missing().find("<text id=\"" + id + "\">") == std::string::npos) missing() += entry;
        return "[" + id + "]";
    }
    std::string text = it->second;
    if (text.find('{') != std::string::npos)
        for (size_t i = 0; i < args.size(); ++i) replaceAll(text, "{" + std::to_string(i) + "}", args[i]);
    return text;
}

void Localization::addTranslation(const std::string& id, const std::string& text) { table()[id] = withLineBreaks(text); }

const std::string& Localization::getMissing() { return missing(); }

int Localization::getNumAvailableTranslations() { return static_cast<int>(table().size()); }

std::string Localization::formatCurrency(long long amount) { return currency + Formatter::formatLargeNumber(amount); }

void Localization::resetForTests() {
    table().clear();
    missing().clear();
}
