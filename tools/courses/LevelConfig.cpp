/*
 * Reads the course settings from a file or from text into a list of courses, which find then
 * searches. Both loaders parse first and replace the list only on success, so a failed load leaves
 * the previous courses in place.
 */
#include "LevelConfig.h"

#include <pugixml.hpp>

namespace {
// pugixml gives empty text for a missing node, so an absent element and a blank one both come back
// as "".
std::string trimmed(const pugi::xml_node& n) {
    std::string t = n.text().get();
    size_t a = t.find_first_not_of(" \t\r\n"), z = t.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? "" : t.substr(a, z - a + 1);
}

bool fromDocument(const pugi::xml_document& doc, std::vector<LevelConfig::Course>* out) {
    for (auto level : doc.document_element().children("level")) {
        LevelConfig::Course c;
        c.id = level.attribute("id").value();
        c.environment = trimmed(level.child("environment"));
        // Groups keep the order of the document, and repeated ones are kept too.
        for (auto g : level.children("materialgroup")) c.groups.push_back(trimmed(g));
        out->push_back(c);
    }
    return true;
}
} // namespace

bool LevelConfig::load(const std::string& path, std::string* error) {
    pugi::xml_document doc;
    pugi::xml_parse_result r = doc.load_file(path.c_str());
    if (!r) {
        *error = path + ": " + r.description();
        return false;
    }
    // Clearing the list invalidates pointers that find handed out earlier.
    courses_.clear();
    return fromDocument(doc, &courses_);
}

bool LevelConfig::loadText(const std::string& text, std::string* error) {
    pugi::xml_document doc;
    pugi::xml_parse_result r = doc.load_string(text.c_str());
    if (!r) {
        *error = std::string("course settings: ") + r.description();
        return false;
    }
    courses_.clear();
    return fromDocument(doc, &courses_);
}

// The id must match exactly, including case, and the first of several equal ids is returned.
const LevelConfig::Course* LevelConfig::find(const std::string& id) const {
    for (const Course& c : courses_)
        if (c.id == id) return &c;
    return nullptr;
}
