#include "cn/Quenzel/AppDescriptor.h"

#include <fstream>
#include <sstream>
#include <vector>

#include <pugixml.hpp>

#include "platform/core/FileBytes.h"

namespace {
// The element's name without its prefix and the namespace that the prefix stands for.
std::string localName(const pugi::xml_node& n) {
    std::string name = n.name();
    auto colon = name.find(':');
    return colon == std::string::npos ? name : name.substr(colon + 1);
}
std::string prefixOf(const pugi::xml_node& n) {
    std::string name = n.name();
    auto colon = name.find(':');
    return colon == std::string::npos ? std::string() : name.substr(0, colon);
}
std::string namespaceOf(const pugi::xml_node& n) {
    const std::string prefix = prefixOf(n);
    const std::string attr = prefix.empty() ? "xmlns" : "xmlns:" + prefix;
    for (pugi::xml_node p = n; p; p = p.parent())
        if (auto a = p.attribute(attr.c_str())) return a.value();
    return "";
}
// The first child element with that local name in that namespace.
pugi::xml_node child(const pugi::xml_node& parent, const char* name, const std::string& ns) {
    for (auto c : parent.children())
        if (c.type() == pugi::node_element && localName(c) == name && namespaceOf(c) == ns) return c;
    return {};
}
} // namespace

bool AppDescriptor::parse(const std::string& xml) {
    *this = AppDescriptor();
    pugi::xml_document doc;
    if (!doc.load_string(xml.c_str())) return false;
    pugi::xml_node root = doc.document_element();
    if (!root) return false;
    const std::string ns = namespaceOf(root);
    id_ = child(root, "id", ns).text().get();
    version_ = child(root, "versionNumber", ns).text().get();
    pugi::xml_node name = child(root, "name", ns);
    bool hasElements = false;
    for (auto c : name.children())
        if (c.type() == pugi::node_element) hasElements = true;
    if (!hasElements) {
        plainName_ = name.text().get();
        return true;
    }
    entries_.emplace();
    for (auto c : name.children()) {
        if (c.type() != pugi::node_element || localName(c) != "text" || namespaceOf(c) != ns) continue;
        Entry e;
        for (auto a : c.attributes()) e.attributes += std::string(a.value()) + " ";
        e.text = c.text().get();
        entries_->push_back(e);
    }
    return true;
}

bool AppDescriptor::load(const std::string& folder) {
    // A descriptor is a few kilobytes.
    constexpr size_t MAX_FILE_BYTES = 1u << 20;
    std::string text;
    if (plat::FileBytes::read(folder + "/" + FILE_NAME, MAX_FILE_BYTES, &text) != plat::FileBytes::Status::Ok) return false;
    return parse(text);
}

std::string AppDescriptor::name(bool chinese) const {
    if (!entries_) return plainName_;
    const char* want = chinese ? "zh" : "en";
    for (const auto& e : *entries_)
        if (e.attributes.find(want) != std::string::npos) return e.text;
    if (!entries_->empty()) return entries_->front().text;
    return id_;
}
