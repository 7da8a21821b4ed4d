#pragma once
#include <optional>
#include <string>
#include <vector>

// The application descriptor packaged beside the executable ("torvex-app.xml"): the
// application's id, its version number and its name, plain or given per language:
//
//   <application xmlns="http://ns.kolvani.cn/app/1.0">
//     <id>cn.kolvani.TorvexBrovik</id>
//     <versionNumber>1.0.0</versionNumber>
//     <name><text xml:lang="zh">...</text><text xml:lang="en">...</text></name>
//   </application>
//
// Elements are read in the namespace of the root. Read once, on first use.
class AppDescriptor {
public:
    static inline const std::string FILE_NAME = "torvex-app.xml";

    // Parses a descriptor text; false when it is not XML with a root element.
    bool parse(const std::string& xml);
    // Reads FILE_NAME from a folder; false when it is missing or unreadable.
    bool load(const std::string& folder);

    // Empty texts where the descriptor lacks the element.
    const std::string& id() const { return id_; }
    const std::string& versionNumber() const { return version_; }
    // The name in the chosen language. A name given per language without an entry for that
    // language gives the first entry, else the id: never the markup itself.
    std::string name(bool chinese) const;

private:
    std::string id_, version_, plainName_;
    struct Entry {
        std::string attributes; // every attribute value, joined
        std::string text;
    };
    std::optional<std::vector<Entry>> entries_;
};
